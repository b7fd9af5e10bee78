#include "platform/win/Registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "WinTestSupport.h"
#include "platform/rtl/Classes.h"
#include "platform/win/RegistryStore.h"
#include "platform/win/RegistryTesting.h"

using tl::test::ReadFile;
using tl::test::ScopedEnv;
using tl::test::WriteFile;

namespace {

class RegistryFixture : public ::testing::Test {
protected:
  tl::test::TScopedRegistryFiles Files;
  std::string In(const std::string &name) const { return Files.Folder() + "/" + name; }

  std::string UserFile() const { return Files.UserFile(); }
  std::string MachineFile() const { return Files.MachineFile(); }

  // Points the current-user root at a copy of its file: a path never read before, so what
  // comes back was parsed from the file, as a program started afresh would read it.
  std::unique_ptr<ScopedEnv> ReloadFromCopy(const std::string &copyName) {
    std::filesystem::copy_file(UserFile(), In(copyName));
    return std::make_unique<ScopedEnv>("TL_REGISTRY_USER", In(copyName));
  }
};

template <class F> std::string ErrorOf(F f) {
  try {
    f();
  } catch (const ERegistryException &e) {
    return e.Message();
  }
  return "(no ERegistryException)";
}

} // namespace

// ---------------------------------------------------------------- persistence

using RegistryPersistence = RegistryFixture;

TEST_F(RegistryPersistence, TypedValuesSurviveAFreshRead) {
  const std::string awkward = "quote \" backslash \\ tab\t newline\n cr\r bel\x07 del\x7f caf\xC3\xA9 %PATH%";
  const uint8_t bytes[] = {0x00, 0x01, 0x7f, 0x80, 0xff, '\n', '"'};
  const TDateTime when = 45678.765432;
  {
    TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey("\\Software\\Quorvanel", true));
    reg.WriteString("Bestanden", "/data/quorvanel");
    reg.WriteString("Awkward", awkward);
    reg.WriteString("", "default value");
    reg.WriteString("Empty", "");
    reg.WriteExpandString("Expand", "%HOME%/x");
    reg.WriteInteger("DebugLevel", -123456789);
    reg.WriteBool("Flag", true);
    reg.WriteFloat("Pi", 3.14159265358979);
    reg.WriteDateTime("When", when);
    reg.WriteCurrency("Money", Currency::FromScaled(-12345678901LL));
    reg.WriteBinaryData("Bytes", bytes, sizeof bytes);
    reg.WriteBinaryData("NoBytes", nullptr, 0);
    // Overwriting changes kind and value but keeps the value's place.
    reg.WriteInteger("Bestanden", 5);
    reg.WriteString("Bestanden", "/srv/quorvanel");
  }
  auto reload = ReloadFromCopy("copy.reg");
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKeyReadOnly("Software\\Quorvanel"));
  EXPECT_EQ(reg.ReadString("Bestanden"), "/srv/quorvanel");
  EXPECT_EQ(reg.ReadString("awkward"), awkward);
  EXPECT_EQ(reg.ReadString(""), "default value");
  EXPECT_TRUE(reg.ValueExists("Empty"));
  EXPECT_EQ(reg.ReadString("Empty"), "");
  EXPECT_EQ(reg.GetDataType("Expand"), rdExpandString);
  EXPECT_EQ(reg.ReadInteger("DEBUGLEVEL"), -123456789);
  EXPECT_TRUE(reg.ReadBool("Flag"));
  EXPECT_DOUBLE_EQ(reg.ReadFloat("Pi"), 3.14159265358979);
  EXPECT_EQ(reg.ReadDateTime("When"), when);
  EXPECT_EQ(reg.ReadCurrency("Money").Scaled(), -12345678901LL);
  EXPECT_EQ(reg.ReadBinaryData("Bytes"), std::vector<uint8_t>(bytes, bytes + sizeof bytes));
  EXPECT_TRUE(reg.ReadBinaryData("NoBytes").empty());
  EXPECT_EQ(reg.GetDataType("When"), rdBinary);
  EXPECT_EQ(reg.GetDataSize("Bestanden"), static_cast<int>(std::string("/srv/quorvanel").size()) + 1);
  EXPECT_EQ(reg.GetDataSize("DebugLevel"), 4);
  EXPECT_EQ(reg.GetDataSize("Missing"), -1);
  std::vector<std::string> expectedOrder = {"Bestanden", "Awkward", "", "Empty", "Expand", "DebugLevel",
                                            "Flag",      "Pi",      "When", "Money", "Bytes", "NoBytes"};
  EXPECT_EQ(reg.GetValueNames(), expectedOrder);
  TStringList names;
  reg.GetValueNames(&names);
  EXPECT_EQ(names.ToVector(), expectedOrder);
}

TEST_F(RegistryPersistence, KeysAndEmptyKeysSurviveAFreshRead) {
  {
    TRegistry reg;
    ASSERT_TRUE(reg.CreateKey("\\Software\\Quorvanel\\ControlState\\TFrmContract"));
    ASSERT_TRUE(reg.CreateKey("Software\\Quorvanel\\beta"));
    ASSERT_TRUE(reg.CreateKey("Software\\Quorvanel\\Alpha"));
    ASSERT_TRUE(reg.CreateKey("Software\\Quorvanel\\zeta]x"));
  }
  auto reload = ReloadFromCopy("copy.reg");
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software\\Quorvanel", false));
  EXPECT_EQ(reg.GetKeyNames(), (std::vector<std::string>{"Alpha", "beta", "ControlState", "zeta]x"}));
  EXPECT_TRUE(reg.KeyExists("ControlState\\TFrmContract"));
  EXPECT_TRUE(reg.HasSubKeys());
  TStringList names;
  names.Add("stale line");
  reg.GetKeyNames(&names);
  EXPECT_EQ(names.Text(), "Alpha\r\nbeta\r\nControlState\r\nzeta]x\r\n");
  ASSERT_TRUE(reg.OpenKey("Alpha", false));
  EXPECT_FALSE(reg.HasSubKeys());
  EXPECT_EQ(reg.CurrentPath(), "Software\\Quorvanel\\Alpha");
}

TEST_F(RegistryPersistence, ChangesOfAnotherProcessAreSeenAndNoneIsLost) {
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Shared", true));
    reg.WriteInteger("Start", 1);
  }
  // Two programs write at the same time; each change re-reads the file under the lock.
  const int perWriter = 25;
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int rc = 0;
    try {
      TRegistry reg;
      if (!reg.OpenKey("\\Shared", false))
        rc = 2;
      for (int i = 0; i < perWriter && rc == 0; ++i)
        reg.WriteInteger("Child" + std::to_string(i), i);
    } catch (...) {
      rc = 3;
    }
    _exit(rc);
  }
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Shared", false));
    for (int i = 0; i < perWriter; ++i)
      reg.WriteInteger("Parent" + std::to_string(i), i);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("\\Shared", false));
  EXPECT_EQ(reg.GetValueNames().size(), static_cast<size_t>(1 + 2 * perWriter));
  for (int i = 0; i < perWriter; ++i) {
    EXPECT_EQ(reg.ReadInteger("Child" + std::to_string(i)), i);
    EXPECT_EQ(reg.ReadInteger("Parent" + std::to_string(i)), i);
  }
}

TEST_F(RegistryPersistence, RootsAreSeparateFilesAndOtherRootsHaveNone) {
  {
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\Quorvanel", true));
    reg.WriteString("Serverkind", "Interbase");
  }
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  EXPECT_FALSE(reg.KeyExists("\\SOFTWARE\\Quorvanel"));
  EXPECT_FALSE(std::filesystem::exists(UserFile()));
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(reg.OpenKeyReadOnly("\\SOFTWARE\\Quorvanel"));
  EXPECT_EQ(reg.ReadString("Serverkind"), "Interbase");
  reg.SetRootKey(HKEY_USERS);
  EXPECT_EQ(reg.CurrentKey(), 0u);
  EXPECT_FALSE(reg.OpenKey("\\SOFTWARE", true));
}

// The machine part lies in a machine-wide folder only administrators write, never among the
// user's own files.
TEST_F(RegistryPersistence, DefaultFilesLieInTheMachineAndTheUsersConfigFolder) {
  ScopedEnv noMachine("TL_REGISTRY_MACHINE", std::nullopt);
  ScopedEnv noUser("TL_REGISTRY_USER", std::nullopt);
  ScopedEnv config("XDG_CONFIG_HOME", In("config"));
  EXPECT_EQ(tl::RegistryFileName(HKEY_LOCAL_MACHINE), "/etc/tamberlode/registry-machine.reg");
  EXPECT_EQ(tl::RegistryFileName(HKEY_CURRENT_USER), In("config/tamberlode/registry-user.reg"));
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("\\Software", true));
  reg.WriteInteger("X", 1);
  EXPECT_TRUE(std::filesystem::exists(In("config/tamberlode/registry-user.reg")));
}

// ---------------------------------------------------------------- keys

using RegistryKeys = RegistryFixture;

TEST_F(RegistryKeys, PathsIgnoreCaseAndTakeRelativeAndAbsoluteForms) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\Quorvanel\\", true));
  EXPECT_EQ(reg.CurrentPath(), "SOFTWARE\\Quorvanel");
  EXPECT_TRUE(reg.KeyExists("\\software\\QUORVANEL"));
  EXPECT_TRUE(reg.OpenKey("Sub", true)); // below the open key
  EXPECT_EQ(reg.CurrentPath(), "SOFTWARE\\Quorvanel\\Sub");
  EXPECT_TRUE(reg.KeyExists("\\Software\\Quorvanel\\SUB"));
  EXPECT_TRUE(reg.OpenKey("\\software", false)); // from the root again
  EXPECT_EQ(reg.GetKeyNames(), std::vector<std::string>{"Quorvanel"}); // the name as first written
  reg.CloseKey();
  EXPECT_EQ(reg.CurrentKey(), 0u);
  EXPECT_TRUE(reg.KeyExists("Software\\Quorvanel\\Sub")); // no key open: from the root
}

TEST_F(RegistryKeys, InvalidNamesAndMissingKeysAreRefused) {
  TRegistry reg;
  EXPECT_FALSE(reg.OpenKey("\\Software\\Missing", false));
  EXPECT_FALSE(reg.OpenKeyReadOnly("\\Software\\Missing"));
  EXPECT_FALSE(reg.OpenKey("\\Software\\\\Double", true));
  EXPECT_FALSE(reg.OpenKey("\\Software\\Bad\nName", true));
  EXPECT_FALSE(std::filesystem::exists(UserFile()));
  EXPECT_EQ(ErrorOf([&] { reg.CreateKey("a\\\\b"); }), "Failed to create key a\\\\b");
}

TEST_F(RegistryKeys, ReadOnlyAccessWritesNothing) {
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Quorvanel", true));
    reg.WriteString("Value", "old");
  }
  std::string before = ReadFile(UserFile());

  TRegistry readOnly;
  ASSERT_TRUE(readOnly.OpenKeyReadOnly("\\Software\\Quorvanel"));
  EXPECT_EQ(ErrorOf([&] { readOnly.WriteString("Value", "new"); }), "Failed to set data for 'Value'");
  EXPECT_FALSE(readOnly.DeleteValue("Value"));

  TRegistry reader(KEY_READ);
  EXPECT_FALSE(reader.OpenKey("\\Software\\New", true));
  EXPECT_FALSE(reader.DeleteKey("\\Software\\Quorvanel"));
  ASSERT_TRUE(reader.OpenKey("\\Software\\Quorvanel", false));
  EXPECT_EQ(ErrorOf([&] { reader.WriteInteger("Value", 1); }), "Failed to set data for 'Value'");

  TRegistry noKey;
  EXPECT_EQ(ErrorOf([&] { noKey.WriteString("AtRoot", "x"); }), "Failed to set data for 'AtRoot'");
  EXPECT_EQ(ReadFile(UserFile()), before);
}

TEST_F(RegistryKeys, DeleteKeyRemovesEverythingBelow) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("\\Software\\Quorvanel\\ControlState\\Grid", true));
  reg.WriteString("Layout", "x");
  ASSERT_TRUE(reg.CreateKey("\\Software\\Quorvanel\\Keep"));
  reg.CloseKey();
  EXPECT_TRUE(reg.DeleteKey("\\software\\quorvanel\\controlstate"));
  EXPECT_FALSE(reg.KeyExists("\\Software\\Quorvanel\\ControlState\\Grid"));
  EXPECT_FALSE(reg.KeyExists("\\Software\\Quorvanel\\ControlState"));
  EXPECT_TRUE(reg.KeyExists("\\Software\\Quorvanel\\Keep"));
  EXPECT_FALSE(reg.DeleteKey("\\Software\\Quorvanel\\ControlState"));
  EXPECT_FALSE(reg.DeleteKey("\\"));
  EXPECT_EQ(ReadFile(UserFile()).find("ControlState"), std::string::npos);
}

TEST_F(RegistryKeys, AValueOfADeletedKeyCannotBeWritten) {
  TRegistry holder, other;
  ASSERT_TRUE(holder.OpenKey("\\Software\\Gone", true));
  ASSERT_TRUE(other.DeleteKey("\\Software\\Gone"));
  EXPECT_FALSE(holder.ValueExists("X"));
  EXPECT_EQ(ErrorOf([&] { holder.WriteString("X", "y"); }), "Failed to set data for 'X'");
  EXPECT_FALSE(other.KeyExists("\\Software\\Gone"));
}

TEST_F(RegistryKeys, MoveKeyCopiesOrMovesTheWholeTree) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("\\Software\\Old\\Sub", true));
  reg.WriteInteger("Deep", 7);
  ASSERT_TRUE(reg.OpenKey("\\Software\\Old", false));
  reg.WriteString("Top", "t");
  reg.CloseKey();

  EXPECT_TRUE(reg.MoveKey("\\Software\\Old", "\\Software\\Copy", false));
  EXPECT_TRUE(reg.KeyExists("\\Software\\Old\\Sub"));
  ASSERT_TRUE(reg.OpenKey("\\Software\\Copy\\Sub", false));
  EXPECT_EQ(reg.ReadInteger("Deep"), 7);
  reg.CloseKey();

  EXPECT_FALSE(reg.MoveKey("\\Software\\Old", "\\Software\\Copy", true)); // target exists
  EXPECT_FALSE(reg.MoveKey("\\Software\\Old", "\\Software\\Old\\Sub\\Inner", false)); // into itself
  EXPECT_FALSE(reg.MoveKey("\\Software\\Missing", "\\Software\\Other", false));

  EXPECT_TRUE(reg.MoveKey("\\Software\\Old", "\\Elsewhere\\New", true));
  EXPECT_FALSE(reg.KeyExists("\\Software\\Old"));
  ASSERT_TRUE(reg.OpenKey("\\Elsewhere\\New", false));
  EXPECT_EQ(reg.ReadString("Top"), "t");
  EXPECT_TRUE(reg.KeyExists("Sub"));
}

TEST_F(RegistryKeys, CopyRegistryKeyCrossesRoots) {
  {
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\Quorvanel\\Grids", true));
    reg.WriteString("Width", "120");
  }
  EXPECT_TRUE(tl::CopyRegistryKey(HKEY_LOCAL_MACHINE, "\\SOFTWARE\\Quorvanel", HKEY_CURRENT_USER, "Software\\Quorvanel"));
  EXPECT_FALSE(tl::CopyRegistryKey(HKEY_LOCAL_MACHINE, "\\SOFTWARE\\Quorvanel", HKEY_CURRENT_USER, "Software\\Quorvanel"));
  EXPECT_FALSE(tl::CopyRegistryKey(HKEY_LOCAL_MACHINE, "\\SOFTWARE\\Missing", HKEY_CURRENT_USER, "Software\\M"));
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\Quorvanel\\Grids"));
  EXPECT_EQ(reg.ReadString("Width"), "120");
}

TEST_F(RegistryKeys, RenameAndDeleteValues) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("\\Software", true));
  reg.WriteInteger("A", 1);
  reg.WriteInteger("B", 2);
  EXPECT_FALSE(reg.RenameValue("A", "b")); // the new name is taken
  EXPECT_TRUE(reg.RenameValue("A", "C"));
  EXPECT_EQ(reg.ReadInteger("C"), 1);
  EXPECT_TRUE(reg.DeleteValue("b"));
  EXPECT_FALSE(reg.DeleteValue("b"));
  EXPECT_EQ(reg.GetValueNames(), std::vector<std::string>{"C"});
  TRegKeyInfo info;
  ASSERT_TRUE(reg.GetKeyInfo(info));
  EXPECT_EQ(info.NumValues, 1);
  EXPECT_EQ(info.NumSubKeys, 0);
}

// ---------------------------------------------------------------- values

using RegistryValues = RegistryFixture;

TEST_F(RegistryValues, ReadingTheWrongKindRaisesWithThePlatformsWords) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("\\Software", true));
  reg.WriteString("Text", "12");
  reg.WriteInteger("Number", 12);
  const uint8_t three[] = {1, 2, 3};
  reg.WriteBinaryData("Three", three, 3);

  struct Case {
    const char *what;
    std::function<void()> read;
    std::string message;
  };
  std::vector<Case> cases = {
      {"missing integer", [&] { reg.ReadInteger("Missing"); }, "Failed to get data for 'Missing'"},
      {"text as integer", [&] { reg.ReadInteger("Text"); }, "Invalid data type for 'Text'"},
      {"integer as text", [&] { reg.ReadString("Number"); }, "Invalid data type for 'Number'"},
      {"missing bool", [&] { reg.ReadBool("Missing"); }, "Failed to get data for 'Missing'"},
      {"missing date", [&] { reg.ReadDate("Missing"); }, "Failed to get data for 'Missing'"},
      {"3 bytes as float", [&] { reg.ReadFloat("Three"); }, "Invalid data type for 'Three'"},
      {"integer as date", [&] { reg.ReadDateTime("Number"); }, "Invalid data type for 'Number'"},
      {"text as binary", [&] { reg.ReadBinaryData("Text"); }, "Invalid data type for 'Text'"},
      {"buffer too small",
       [&] {
         uint8_t two[2];
         reg.ReadBinaryData("Three", two, 2);
       },
       "Failed to get data for 'Three'"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(ErrorOf(c.read), c.message) << c.what;
  EXPECT_EQ(reg.ReadString("Missing"), ""); // a missing text is empty, not an error
  EXPECT_EQ(reg.GetDataType("Missing"), rdUnknown);
  uint8_t buffer[8] = {};
  EXPECT_EQ(reg.ReadBinaryData("Three", buffer, 8), 3);
  EXPECT_EQ(buffer[2], 3);
}

TEST_F(RegistryValues, ExpandableStringsTakeTheEnvironmentWhenRead) {
  ScopedEnv dir("TL_REG_TEST_DIR", std::string("/srv/data"));
  ScopedEnv gone("TL_REG_TEST_UNSET", std::nullopt);
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("\\Software", true));
  reg.WriteExpandString("Path", "%TL_REG_TEST_DIR%\\files %TL_REG_TEST_UNSET% 100% %%");
  reg.WriteString("Plain", "%TL_REG_TEST_DIR%");
  EXPECT_EQ(reg.ReadString("Path"), "/srv/data\\files %TL_REG_TEST_UNSET% 100% %%");
  EXPECT_EQ(reg.ReadString("Plain"), "%TL_REG_TEST_DIR%");
  EXPECT_NE(ReadFile(UserFile()).find("%TL_REG_TEST_DIR%"), std::string::npos); // stored unexpanded
}

// ---------------------------------------------------------------- the file

using RegistryFile = RegistryFixture;

TEST_F(RegistryFile, AHandWrittenFileIsRead) {
  WriteFile(UserFile(), "; the user's own settings\r\n"
                        "TAMBERLODE REGISTRY 1\r\n"
                        "\r\n"
                        "[Software\\Quorvanel]   \r\n"
                        "# a comment\r\n"
                        "\"ReadAllFromCurrentUser\"=string:\"True\"\r\n"
                        "\"DebugLevel\"=integer:-2\r\n"
                        "\"Blob\"=binary:00 ff 10\r\n"
                        "\"Esc\"=string:\"a\\x41\\\\\\\"\"\r\n"
                        "[Software\\Quorvanel\\Deeper\\Still]\r\n"
                        "END\r\n");
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\Quorvanel"));
  EXPECT_EQ(reg.ReadString("ReadAllFromCurrentUser"), "True");
  EXPECT_EQ(reg.ReadInteger("DebugLevel"), -2);
  EXPECT_EQ(reg.ReadBinaryData("Blob"), (std::vector<uint8_t>{0x00, 0xff, 0x10}));
  EXPECT_EQ(reg.ReadString("Esc"), "aA\\\"");
  EXPECT_TRUE(reg.KeyExists("Deeper\\Still"));
}

TEST_F(RegistryFile, ADamagedFileRaisesAndIsNeverWrittenOver) {
  const std::string head = "TAMBERLODE REGISTRY 1\n[Software]\n";
  struct Case {
    std::string text;
    std::string why; // part of the message
  };
  std::vector<Case> cases = {
      {"<?xml version=\"1.0\"?>\n", "does not begin with"},
      {"TAMBERLODE REGISTRY 2\n[A]\nEND\n", "later format"},
      {head + "\"Half\"=string:\"cut of", "without its closing quote"},
      {head + "\"A\"=string:\"x\"\n", "cut off"},
      {head + "\"A\"=integer:12x\nEND\n", "32-bit whole number"},
      {head + "\"A\"=integer:99999999999\nEND\n", "32-bit whole number"},
      {head + "\"A\"=binary:0g\nEND\n", "hexadecimal"},
      {head + "\"A\"=binary:001\nEND\n", "hexadecimal"},
      {head + "\"A\"=dword:1\nEND\n", "unknown value kind"},
      {head + "\"A\"=string:\"\\q\"\nEND\n", "unknown escape"},
      {head + "\"A\"=string:\"1\"\n\"a\"=string:\"2\"\nEND\n", "appears twice"},
      {"TAMBERLODE REGISTRY 1\n\"A\"=string:\"x\"\nEND\n", "before the first [key]"},
      {head + "[A\\\\B]\nEND\n", "invalid key name"},
      {head + "garbage\nEND\n", "neither a [key]"},
      {head + "END\n[More]\n", "after the END line"},
  };
  for (const auto &c : cases) {
    WriteFile(UserFile(), c.text);
    TRegistry reg;
    std::string opened = ErrorOf([&] { reg.OpenKey("\\Software", true); });
    EXPECT_NE(opened.find("'" + UserFile() + "' is damaged"), std::string::npos) << c.text << " -> " << opened;
    EXPECT_NE(opened.find(c.why), std::string::npos) << c.text << " -> " << opened;
    EXPECT_NE(ErrorOf([&] { reg.CreateKey("\\Other"); }), "(no ERegistryException)");
    EXPECT_NE(ErrorOf([&] { reg.KeyExists("\\Software"); }), "(no ERegistryException)");
    EXPECT_EQ(ReadFile(UserFile()), c.text) << "the damaged file was changed";
  }
  // The other root is not affected.
  TRegistry machine;
  machine.SetRootKey(HKEY_LOCAL_MACHINE);
  EXPECT_TRUE(machine.OpenKey("\\SOFTWARE", true));
}

// A damaged or hostile file may nest a key far deeper than any program writes; it is refused
// with the damaged-file message instead of exhausting the stack, and a path that deep cannot
// be made through the registry either.
TEST_F(RegistryFile, AKeyNestedBeyondTheLimitIsRefusedAsDamaged) {
  std::string deep;
  for (int i = 0; i < 300000; ++i)
    deep += i ? "\\k" : "k";
  WriteFile(UserFile(), "TAMBERLODE REGISTRY 1\n[" + deep + "]\nEND\n");
  TRegistry reg;
  std::string opened = ErrorOf([&] { reg.OpenKey("\\k", false); });
  EXPECT_NE(opened.find("'" + UserFile() + "' is damaged at line 2"), std::string::npos) << opened.substr(0, 300);
  EXPECT_NE(opened.find("nested deeper than"), std::string::npos) << opened.substr(0, 300);

  std::string atLimit;
  for (int i = 0; i < tl::reg::MaxKeyDepth; ++i)
    atLimit += i ? "\\k" : "k";
  WriteFile(UserFile(), "TAMBERLODE REGISTRY 1\n[" + atLimit + "]\nEND\n");
  EXPECT_TRUE(reg.KeyExists("\\" + atLimit)) << "the deepest allowed key is read";
  EXPECT_FALSE(reg.OpenKey("\\" + atLimit + "\\one-more", true));
  EXPECT_NE(ErrorOf([&] { reg.CreateKey("\\" + atLimit + "\\one-more"); }), "(no ERegistryException)");
  EXPECT_FALSE(reg.KeyExists("\\" + atLimit + "\\one-more"));
  EXPECT_FALSE(reg.MoveKey("\\k", "\\x\\y", false)) << "a copy that would lie one level too deep";
  EXPECT_FALSE(reg.KeyExists("\\x\\y"));
  EXPECT_TRUE(reg.MoveKey("\\k", "\\x", false));
}

TEST_F(RegistryFile, ARepairedFileIsReadAgain) {
  WriteFile(UserFile(), "TAMBERLODE REGISTRY 1\n[Software]\n\"A\"=string:\"x\"\n");
  TRegistry reg;
  EXPECT_NE(ErrorOf([&] { reg.OpenKey("\\Software", false); }), "(no ERegistryException)");
  WriteFile(UserFile(), "TAMBERLODE REGISTRY 1\n[Software]\n\"A\"=string:\"fixed\"\nEND\n");
  ASSERT_TRUE(reg.OpenKey("\\Software", false));
  EXPECT_EQ(reg.ReadString("A"), "fixed");
}

TEST_F(RegistryFile, WritesReplaceTheFileWholeAndLeaveNoTemporaryFiles) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("\\Software\\Quorvanel", true));
  struct stat before {};
  reg.WriteString("A", "1");
  ASSERT_EQ(::stat(UserFile().c_str(), &before), 0);
  reg.WriteString("B", "2");
  struct stat after {};
  ASSERT_EQ(::stat(UserFile().c_str(), &after), 0);
  // A new file took the old one's place in one rename: the old one was never written into.
  EXPECT_NE(before.st_ino, after.st_ino);
  EXPECT_EQ(after.st_mode & 0777, 0600u);
  for (const auto &entry : std::filesystem::directory_iterator(Files.Folder()))
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
  std::string text = ReadFile(UserFile());
  EXPECT_EQ(text.rfind("END\n"), text.size() - 4);
}

TEST_F(RegistryFile, AWriterThatDiesHalfWayLeavesTheOldFileWhole) {
  const std::string old(1000000, 'q');
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software", true));
    reg.WriteString("Big", old);
  }
  const std::string before = ReadFile(UserFile());
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The system stops the writer with SIGXFSZ once it has written 300,000 bytes of its file.
    rlimit noCore{0, 0}, small{300000, 300000};
    setrlimit(RLIMIT_CORE, &noCore);
    setrlimit(RLIMIT_FSIZE, &small);
    try {
      TRegistry reg;
      reg.OpenKey("\\Software", false);
      reg.WriteString("Big", std::string(1000000, 'n'));
    } catch (...) {
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the writer was not stopped half-way";
  EXPECT_EQ(ReadFile(UserFile()), before);
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("\\Software", false));
  EXPECT_EQ(reg.ReadString("Big"), old);
  // The next writer clears what the dead one left behind.
  reg.WriteInteger("After", 1);
  for (const auto &entry : std::filesystem::directory_iterator(Files.Folder()))
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(RegistryFile, AFileThatIsALinkStaysALink) {
  std::filesystem::create_directory(In("real"));
  std::filesystem::create_symlink(In("real/target.reg"), UserFile());
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("\\Software", true));
  reg.WriteInteger("X", 3);
  EXPECT_TRUE(std::filesystem::is_symlink(UserFile()));
  EXPECT_NE(ReadFile(In("real/target.reg")).find("\"X\"=integer:3"), std::string::npos);
}
