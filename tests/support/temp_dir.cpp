/*
 * Makes a uniquely named folder under the system's temporary directory and deletes it with its
 * contents on destruction.
 */
#include "tests/support/temp_dir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace fc::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "firecity-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload reports a failure without throwing, and an exception must not leave
    // a destructor.
    std::filesystem::remove_all(path_, ec);
}

}  // namespace fc::test
