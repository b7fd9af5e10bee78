#pragma once
// A fresh embedded database per test binary, in a temporary folder removed at the end.

#include <string>

namespace tl::test {

// Path of the database made for this run (dialect 1, WIN1252, page size 8192).
const std::string &UnidacTestDatabase();
// The folder it lives in, for tests that make databases of their own.
const std::string &UnidacTestFolder();

} // namespace tl::test
