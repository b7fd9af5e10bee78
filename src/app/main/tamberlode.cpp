// The program's main block.
#include "app/Frm_MainTamberlode.h"
#include "db/un_DataList.h"
#include "ui/ObjectFrameworkWindows.h"

int main(int argc, char **argv) {
  Application->Initialize(argc, argv);
  Application->SetTitle("Quorvanel");
  // The object framework's start: its logs, registrations and windows, and the key generator
  // of the data items.
  tl::ui::InstallObjectFrameworkWindows();
  tl::db::InstallDataItemGenerator();
  TFrm_MainTamberlode *frmMain = nullptr;
  Application->CreateForm(frmMain);
  Application->Run();
  return 0;
}
