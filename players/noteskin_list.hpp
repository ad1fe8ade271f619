#pragma once
// The noteskins the NoteSkin row offers.

#include <string>
#include <vector>

namespace qlv {

class System;

// The engine's noteskins of the current game; with the theme preference "HideStockNoteSkins"
// on (in dance, pump, kb7 and techno) without the engine's stock ones, unless nothing else is
// left; the product's own noteskins first, in their fixed order.
std::vector<std::string> NoteSkinChoices(const System& sys);

// The same from plain lists.
std::vector<std::string> OrderNoteSkins(std::vector<std::string> names,
                                        const std::vector<std::string>& stock, bool hide_stock);

}  // namespace qlv
