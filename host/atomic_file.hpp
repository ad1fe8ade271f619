#pragma once
// Writing a file in one piece, so that a reader, a crash or a power cut sees either the old
// file or the new one, never a part of either.
//
// The data goes to a temporary file beside the target (".<name>.tmp-<pid>-<n>"), which is
// synced, renamed over the target, and then the folder is synced. Missing folders are made.
// Temporary files that killed writers left for the same target are removed first. On failure
// the target is untouched, the temporary file is removed, and `error` (when given) says why.

#include <filesystem>
#include <string>
#include <string_view>

namespace qlv::host {

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view data,
                         std::string* error = nullptr);

// Whether `name` is the name of a temporary file that a write of `target_name` makes.
bool IsTemporaryFileOf(std::string_view name, std::string_view target_name);

}  // namespace qlv::host
