#include "host/files/data_dir.hpp"

// Given by the build for this file alone, so that no other file's compiled form depends on
// where the sources lie.
#ifndef QLV_DATA_DIR
#define QLV_DATA_DIR "data"
#endif

namespace qlv::host {

std::string DefaultDataDir() {
  return QLV_DATA_DIR;
}

}  // namespace qlv::host
