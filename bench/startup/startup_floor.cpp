// The floors of the start-up bench: a bare window, and a bare browser page, each the least a
// program of this kind shows. It runs until it is stopped; the bench watches the screen.
//
//   startup_floor window     a form titled "TL bare window"
//   startup_floor page       a form with a browser showing a page of the home screen's panel colour

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/vcl/Forms.h"
#include "platform/web/Chromium.h"
#include "platform/win/Folders.h"

int main(int argc, char **argv) {
  const std::string mode = argc > 1 ? argv[1] : "window";
  Application->Initialize(argc, argv);
  TForm *form = Application->CreateForm<TForm>();
  form->SetCaption(mode == "page" ? "TL bare page" : "TL bare window");
  form->SetBounds(0, 0, 1024, 768);
  if (mode == "page") {
    StartBrowserRuntime(GetTempPath() + "tl-startup-floor-cache");
    const std::string page = GetTempPath() + "tl-startup-floor.html";
    // the colour the bench looks for, as the home screen's panel titles have it
    std::ofstream(page) << "<html><body style=\"margin:0;background:#c2d0da\"></body></html>";
    auto *host = new TCEFWindowParent(form);
    host->SetParent(form);
    host->SetAlign(alClient);
    auto *browser = new TChromium(form);
    browser->OnAfterCreated = [browser, page](TObject *) { browser->LoadURL("file://" + page); };
    form->Show();
    Application->ProcessMessages();
    // the browser comes once its host shows
    for (int i = 0; i < 1000 && !browser->CreateBrowser(host); ++i) Application->ProcessMessages();
  } else {
    form->Show();
  }
  Application->Run();
  Application->DestroyForms();
  FreeBrowserRuntime();
  return 0;
}
