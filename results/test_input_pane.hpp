#pragma once
// Results pane 6: a picture of the pad that lights each panel while it is held, so players can
// check their pads without leaving the results. Offered only while the menus answer to their own
// buttons alone (OnlyDedicatedMenuButtons), for the games whose pads it draws, outside the
// casual game mode; in double it spans both halves.

namespace qlv {
struct ResultsContext;
}

namespace qlv::Results {

void DefineTestInputPane(const ResultsContext& cx);

}  // namespace qlv::Results
