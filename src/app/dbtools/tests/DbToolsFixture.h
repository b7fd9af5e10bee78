#pragma once
// A fresh administration with two small tables of the tools' tests, the program's message
// windows answering from the test's script, and helpers to answer them.

#include <gtest/gtest.h>

#include <string>

#include "app/dbtools/TableView.h"
#include "core/objects/docUserMessaging.h"
#include "platform/win/Messages.h"
#include "db/testing/AdministrationFixture.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "ui/MessageForms.h"

namespace tl::test {

class TDbToolsFixture : public TAdministrationFixture {
protected:
  void SetUp() override {
    SetUserMessaging(std::make_unique<TdocUserMessaging>(nullptr, nullptr));
    tl::ui::InstallMessageWindows();
    Exec("recreate table TBL_DBT_KLANT (KL_ID integer not null, KL_NAAM varchar(40), KL_BEDRAG double precision, "
         "KL_DATUM date, KL_MEMO blob sub_type 1, constraint PK_DBT_KLANT primary key (KL_ID))");
    Exec("recreate table TBL_DBT_ORDER (OR_ID integer not null, OR_KLANT integer, OR_OMSCHRIJVING varchar(60), "
         "constraint PK_DBT_ORDER primary key (OR_ID))");
    Exec("insert into TBL_DBT_KLANT values (1, 'Schoonmaak \"De Ster\"', 125.5, '03/15/2024 10:30:00', 'eerste regel')");
    Exec("insert into TBL_DBT_KLANT values (2, 'Glazenwasserij Noord', 80, '01/02/2024', null)");
    Exec("insert into TBL_DBT_KLANT values (3, null, null, null, null)");
    Exec("insert into TBL_DBT_ORDER values (10, 1, 'Ramen')");
    Exec("insert into TBL_DBT_ORDER values (11, 2, 'Vloeren')");
    Connection().InvalidateMetadata();
  }
  void TearDown() override {
    Application->DestroyForms();
    tl::ui::RemoveMessageWindows();
    SetUserMessaging(nullptr);
  }

  // The next message window is answered by pressing the named button; its text is kept.
  void Answer(const std::string &button) {
    FDialogs.OnModal([this, button](TCustomForm *f) {
      if (auto *m = dynamic_cast<TMessageForm *>(f))
        FMessages.push_back(m->memMessage->Text());
      if (auto *b = f->Find<TButton>(button))
        Click(b);
    });
  }

  ScriptedDialogs FDialogs;
  std::vector<std::string> FMessages;
};

// The same with the table viewer opened as the main window's messages open it.
class TViewerFixture : public TDbToolsFixture {
protected:
  TFrm_Viewer *OpenViewer(const std::string &database = "quorvanel") {
    auto *v = TCustomForm::Create<TFrm_Viewer>(Application);
    v->Perform(WM_APP + 0x64, 0, reinterpret_cast<LPARAM>(database.c_str()));
    v->Perform(WM_APP + 0x65, 0, 0);
    v->Show();
    Realize(v);
    return v;
  }
  // Types a statement into the query page and runs it as the button does.
  static void Run(TFrm_Viewer *v, const std::string &sql) {
    v->DataPage->SetActivePageIndex(TFrm_Viewer::pgQuery);
    v->Qry_Memo->SetText(sql);
    Click(v->SpeedButton1);
  }
};

} // namespace tl::test
