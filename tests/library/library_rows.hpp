#pragma once
// The online library screen's lists as a test reads them: a list by its name ("WholeList",
// "BrowserList"), a row of it by its text, and the text of the row under its cursor.

#include <memory>
#include <string>
#include <string_view>

#include "core/system.hpp"
#include "look/rows_list.hpp"
#include "scene/frame.hpp"

namespace qlv::tests {

inline std::shared_ptr<Look::RowsList> RowsListNamed(const System& sys, std::string_view name) {
  for (const std::shared_ptr<Look::RowsList>& l : Look::LiveRowsLists(sys))
    if (l->frame() && l->frame()->name() == name) return l;
  return nullptr;
}

inline const Look::ListRow* RowOf(const Look::RowsList& list, const std::string& text) {
  for (const Look::ListRow& r : list.rows())
    if (r.text == text) return &r;
  return nullptr;
}

inline std::string FocusedText(const Look::RowsList& list) {
  return list.rows().empty() ? std::string()
                             : list.rows()[static_cast<std::size_t>(list.cursor() - 1)].text;
}

}  // namespace qlv::tests
