// The program's main block.
#include "app/Frm_MainTamberlode.h"

int main(int argc, char **argv) {
  Application->Initialize(argc, argv);
  Application->SetTitle("Quorvanel");
  TFrm_MainTamberlode *frmMain = nullptr;
  Application->CreateForm(frmMain);
  Application->Run();
  return 0;
}
