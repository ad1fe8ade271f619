/*
 * Shows sets of card images over the results and lets their owner step through and close them. A
 * set comes in when the piece gets On, if the record already reads ready, or later by message;
 * CardViewer then opens or queues it. OnlineCards carries the model's answers to the actors: open
 * takes over the input, the callback gives presses to the viewer, and show redraws the card and
 * caption. Closing gives the input back first and then opens the next waiting set. The viewer and
 * both subscriptions sit in one shared CardsState.
 */
#include "results/online_cards.hpp"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "look/look.hpp"
#include "platform/display.hpp"
#include "platform/online_client.hpp"
#include "platform/players.hpp"
#include "platform/screens.hpp"
#include "platform/touch_controls.hpp"
#include "results/context.hpp"
#include "results/results_screen.hpp"
#include "results/song_lines.hpp"
#include "scene/all.hpp"

namespace qlv::Results {

bool CardViewer::arrive(Set set) {
  if (set.images.empty()) return false;
  // A second set for the same player waits too; it does not replace the one being looked at.
  if (open_) {
    queue_.push_back(std::move(set));
    return false;
  }
  open_ = std::move(set);
  index_ = 0;
  return true;
}

CardViewer::Press CardViewer::press(PlayerNumber pn, const std::string& button) {
  if (!open_ || open_->player != pn) return Press::PassOn;
  const std::size_t count = open_->images.size();
  if (button == "Start" || button == "Back" || button == "Select") return Press::Close;
  // Adding count before taking 1 keeps the unsigned index from going below zero: with 3 images,
  // left from 0 gives (0 + 3 - 1) % 3 = 2.
  if (count > 1 && (button == "Left" || button == "MenuLeft"))
    index_ = (index_ + count - 1) % count;
  if (count > 1 && (button == "Right" || button == "MenuRight")) index_ = (index_ + 1) % count;
  return Press::Consumed;
}

// The waiting set leaves the queue here but is not opened; the caller must pass it to arrive,
// which opens it because open_ is now empty.
std::optional<CardViewer::Set> CardViewer::close() {
  open_.reset();
  index_ = 0;
  if (queue_.empty()) return std::nullopt;
  Set next = std::move(queue_.front());
  queue_.pop_front();
  return next;
}

std::optional<PlayerNumber> CardViewer::open_player() const {
  if (!open_) return std::nullopt;
  return open_->player;
}

std::vector<std::string> CardImages(const Value& last_song) {
  std::vector<std::string> images;
  if (!last_song.is_table()) return images;
  const Value list = last_song.get("ArrowCloudImages");
  if (!list.is_table()) return images;
  // Entries that are not text or are empty are dropped, so the caption's count covers only the
  // images kept.
  for (const Value& image : list.as_table().array)
    if (image.is_text() && !image.as_text().empty()) images.push_back(image.as_text());
  return images;
}

// shown counts from 0 and the caption from 1, so shown 0 of 3 reads 1 / 3.
std::string CardCaption(const std::string& name, std::size_t shown, std::size_t count) {
  std::string counter;
  if (count > 1) {
    char text[64];
    std::snprintf(text, sizeof text, "  \xE2\x97\x80 %zu / %zu \xE2\x96\xB6", shown + 1, count);
    counter = text;
  }
  return "ArrowCloud \xC2\xB7 " + name + counter + " \xC2\xB7 Start to close";
}

namespace {

std::string PlayerName(const ResultsContext& cx, PlayerNumber pn) {
  const std::optional<ProfileInfo> profile = cx.players.profile(pn);
  if (profile && !profile->display_name.empty()) return profile->display_name;
  return std::string(ShortName(pn));
}

Value LastSong(const ResultsContext& cx, PlayerNumber pn) {
  return cx.quorlavine ? cx.quorlavine->GetLastSong(pn) : Value();
}

// The open set's hold on the screen: the input callback and the player's input redirected.
struct CardsState {
  CardViewer viewer;
  Subscription callback, redirect;
};

class OnlineCards : public std::enable_shared_from_this<OnlineCards> {
 public:
  OnlineCards(const ResultsContext& cx, scene::Frame& root) : cx_(cx), root_(root.ref()) {}

  void arrive(PlayerNumber pn) {
    if (state_->viewer.arrive({pn, CardImages(LastSong(cx_, pn))})) open();
  }

  void close() {
    state_->callback.reset();
    state_->redirect.reset();
    std::optional<CardViewer::Set> next = state_->viewer.close();
    if (auto* root = frame()) root->visible(false);
    if (next && state_->viewer.arrive(std::move(*next))) open();
  }

  // Gives the input back however the screen ends.
  Subscription release() {
    // Holds the state rather than the OnlineCards, so the input can be given back without that
    // object.
    return Subscription([state = state_] {
      state->callback.reset();
      state->redirect.reset();
    });
  }

 private:
  scene::Frame* frame() { return static_cast<scene::Frame*>(root_.get()); }

  void open() {
    const PlayerNumber pn = *state_->viewer.open_player();
    // Weak, because the screen's callback would otherwise keep alive the object whose state holds
    // the callback's subscription.
    std::weak_ptr<OnlineCards> self = weak_from_this();
    state_->callback = cx_.screens.add_input_callback([self](const InputEvent& e) {
      const auto* b = std::get_if<ButtonEvent>(&e);
      const std::shared_ptr<OnlineCards> cards = self.lock();
      // Anything but a first press by a known player goes on unhandled, so holding a direction
      // does not run through the cards.
      if (!cards || !b || !b->PlayerNumber || b->type != PressType::FirstPress) return false;
      switch (cards->state_->viewer.press(*b->PlayerNumber, b->GameButton)) {
        case CardViewer::Press::PassOn:
          return false;
        case CardViewer::Press::Close:
          cards->close();
          return true;
        case CardViewer::Press::Consumed:
          cards->show();
          return true;
      }
      return false;
    });
    state_->redirect = cx_.screens.redirect_input(pn);
    if (auto* root = frame()) {
      if (auto* sound = root->child_as<scene::Sound>("StartSound")) sound->play();
      root->visible(true);
    }
    show();
  }

  void show() {
    scene::Frame* root = frame();
    // Without an open set images() is empty and at() below would throw.
    if (!root || !state_->viewer.open_player()) return;
    const double w = cx_.display.width(), h = cx_.display.height();
    const std::vector<std::string>& images = state_->viewer.images();
    auto& card = *root->child_as<scene::Sprite>("Card");
    card.load(images.at(state_->viewer.shown()));
    const double cw = card.state().width, ch = card.state().height;
    // The card shrinks to fit but is never enlarged. A 1000 by 500 card on an 854 by 480 screen
    // gets min(1, 400 / 1000, 370 / 500) = 0.4; a side of size 0 counts as 1 and avoids the
    // division.
    const double fit =
        std::min({1.0, cw > 0 ? std::min(400.0, w - 60) / cw : 1.0, ch > 0 ? (h - 110) / ch : 1.0});
    card.zoom(fit);
    root->child_as<scene::Text>("Caption")->settext(CardCaption(
        PlayerName(cx_, *state_->viewer.open_player()), state_->viewer.shown(), images.size()));
  }

  const ResultsContext& cx_;
  scene::ActorRef root_;
  std::shared_ptr<CardsState> state_ = std::make_shared<CardsState>();
};

std::unique_ptr<scene::Frame> CardsPiece(const ResultsContext& cx) {
  const double w = cx.display.width(), h = cx.display.height();
  auto root =
      std::make_unique<scene::Frame>(scene::Frame::make().name("OnlineCards").visible(false));
  root->add(
      scene::Quad::make().name("Dim").size(w, h).xy(w / 2, h / 2).diffuse(Color{0, 0, 0, 0.8}));
  root->add(scene::Sprite::make().name("Card").xy(w / 2, h / 2 - 10));
  root->add(scene::Text::make(Look::Fonts.Body16)
                .name("Caption")
                .xy(w / 2, h - 36)
                .diffuse(Look::Colors.Text));
  root->add(scene::Sound::make().name("StartSound").load_theme("Common", "start"));
  // Must be made as a shared_ptr for weak_from_this to work; the handlers below keep it alive.
  auto cards = std::make_shared<OnlineCards>(cx, *root);
  root->on("On", [&cx, cards](scene::Actor&) {
    HoldWhileStanding(cx, cards->release());
    for (PlayerNumber pn : HumanPlayers(cx)) {
      const Value last = LastSong(cx, pn);
      if (last.is_table() && last.get("ArrowCloudImagesState").to_plain_text() == "ready")
        cards->arrive(pn);
    }
  });
  root->on("QuorlavineArrowCloudImages", [&cx, cards](scene::Actor&, const Value& p) {
    for (PlayerNumber pn : HumanPlayers(cx))
      if (MessageForPlayer(p, pn)) cards->arrive(pn);
  });
  root->on("TouchTap", [&cx, cards](scene::Actor& a) {
    // Hidden cards must not claim the tap, nor run close without an open set.
    if (!a.state().visible) return;
    if (cx.touch && cx.touch->offers("SetGestureHandled")) cx.touch->SetGestureHandled();
    cards->close();
  });
  return root;
}

}  // namespace

void DefineOnlineCards(const ResultsContext& cx) {
  DefinePiece(cx, Piece::OnlineCards,
              [&cx](std::optional<PlayerNumber>) { return CardsPiece(cx); });
}

}  // namespace qlv::Results
