// The program's main block.
#include <string>
#include <vector>

#include "app/un_Startup.h"
#include "platform/vcl/Forms.h"

int main(int argc, char **argv) {
  Application->Initialize(argc, argv);
  std::vector<std::string> commandLine(argv + 1, argv + argc);
  const int code = tl::app::RunTamberlode(commandLine);
  Application->DestroyForms();
  return code;
}
