// Prepares this machine for a demonstration: a demo administration in the data files folder,
// the administrations file that lists it and the machine configuration that points at both.
// What already exists is left as it is.

#include <cstdio>

#include "db/SchemaRegistry.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/FileUtils.h"
#include "platform/win/Folders.h"
#include "platform/win/Registry.h"

namespace {

constexpr const char *DemoDatabase = "Demo2024.fdb";

std::string DataFilesFolder() {
  std::string folder = IncludeTrailingPathDelimiter(tl::GetSpecialFolder(CSIDL_LOCAL_APPDATA)) + "tamberlode";
  ForceDirectories(folder);
  return folder;
}

void WriteAdministrationsFile(const std::string &folder) {
  const std::string fileName = IncludeTrailingPathDelimiter(folder) + "zezirid.ini";
  if (FileExists(fileName)) return;
  TStringList lines;
  lines.Add("0");
  lines.Add("5");
  lines.Add(std::string("Demo ") + DemoDatabase);
  lines.SaveToFile(fileName);
}

void WriteMachineConfiguration(const std::string &folder) {
  TRegistry reg;
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  if (!reg.OpenKey("\\SOFTWARE\\Quorvanel", true))
    throw Exception("De machineconfiguratie kan niet geschreven worden.");
  if (!reg.ValueExists("NetOfLocal")) reg.WriteString("NetOfLocal", "Local");
  if (!reg.ValueExists("Bestanden")) reg.WriteString("Bestanden", folder);
  if (!reg.ValueExists("Serverkind")) reg.WriteString("Serverkind", "Interbase");
  if (!reg.ValueExists("language")) reg.WriteString("language", "0");
  reg.CloseKey();
}

} // namespace

int main() {
  try {
    const std::string folder = DataFilesFolder();
    const std::string database = IncludeTrailingPathDelimiter(folder) + DemoDatabase;
    if (tl::db::EnsureDemoAdministration(database))
      std::printf("Demo-administratie aangemaakt: %s\n", database.c_str());
    WriteAdministrationsFile(folder);
    WriteMachineConfiguration(folder);
    return 0;
  } catch (const std::exception &e) {
    std::fprintf(stderr, "Fout bij het klaarzetten van de demo-administratie: %s\n", e.what());
    return 1;
  }
}
