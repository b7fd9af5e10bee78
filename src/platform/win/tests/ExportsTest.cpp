#include "platform/win/Exports.h"

#include <gtest/gtest.h>

// Exported from the test program the way the program exports its update steps.
extern "C" __attribute__((visibility("default"), used)) int TlWinTestUpdate20240101(int step) { return step * 10 + 1; }

TEST(ExportedFunctions, AreFoundByNameAndCalled) {
  auto *update = tl::FindExportedFunction<int(int)>("TlWinTestUpdate20240101");
  ASSERT_NE(update, nullptr) << tl::LastLibraryError();
  EXPECT_EQ(update(4), 41);
  EXPECT_EQ(GetProcAddress(GetModuleHandle(nullptr), "TlWinTestUpdate20240101"), reinterpret_cast<void *>(update));
}

TEST(ExportedFunctions, AbsentNamesAndOtherLibrariesFunctionsAreNotFound) {
  EXPECT_EQ(tl::FindExportedFunction("TlWinTestUpdate20991231"), nullptr);
  EXPECT_EQ(tl::FindExportedFunction(""), nullptr);
  EXPECT_EQ(tl::FindExportedFunction(nullptr), nullptr);
  // The C library exports these, the program does not.
  EXPECT_EQ(tl::FindExportedFunction("malloc"), nullptr);
  EXPECT_EQ(tl::FindExportedFunction("printf"), nullptr);
}

TEST(SharedLibraries, LoadFindAndFree) {
  HMODULE libm = LoadLibrary("libm.so.6");
  ASSERT_NE(libm, nullptr) << tl::LastLibraryError();
  auto *cosine = reinterpret_cast<double (*)(double)>(GetProcAddress(libm, "cos"));
  ASSERT_NE(cosine, nullptr);
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  EXPECT_EQ(GetProcAddress(libm, "NoSuchFunction"), nullptr);
  EXPECT_TRUE(FreeLibrary(libm));
  EXPECT_EQ(LoadLibrary("/nonexistent/Bapi.so"), nullptr);
  EXPECT_NE(tl::LastLibraryError().find("Bapi.so"), std::string::npos);
}
