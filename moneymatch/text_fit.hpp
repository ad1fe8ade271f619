#pragma once
// Fitting a money match's texts into their narrow places, as the money matches call it: one
// implementation, the look's (look/money_words.hpp), which the earlier screens that show a match
// use too.

#include "look/money_words.hpp"

namespace qlv::moneymatch {

using MoneyMatch::Caps;
using MoneyMatch::EvenLines;
using MoneyMatch::FitName;
using MoneyMatch::FitText;
using MoneyMatch::kBullet;
using MoneyMatch::KeepLines;
using MoneyMatch::kMiddleDot;
using MoneyMatch::kTitleRoom;
using MoneyMatch::Measure;
using MoneyMatch::Sentences;
using MoneyMatch::ShortTitle;
using MoneyMatch::TwoLines;
using MoneyMatch::TwoLinesText;

}  // namespace qlv::moneymatch
