// The Lisp interpreter as the program starts it: its keywords, the input-line editor's
// selections and its data keywords on the administration the user logged on to.

#include <gtest/gtest.h>

#include "ProgramFixture.h"
#include "core/session/un_SelectionRegistry.h"
#include "expr/lisp/LispInterpeter.h"
#include "expr/lisp/LispReader.h"

using namespace tl::test;

namespace {

class LispInTheProgram : public TProgramFixture {
protected:
  void PrepareAdministration() override {
    AddUser("BEHEER", "Beheer!1", {0, 1});
    FindConnection(DefaultDatabaseName)
        ->ExecSQL("insert into TBL_DESC_GROUP (DG_ID, DG_IDENT, DG_DESCRIPTION, DG_TYPE) values (91, 'LISP', "
                  "'Lisp groep', -3)");
  }
};

TEST_F(LispInTheProgram, TheInterpreterIsReadyAndReadsTheOpenAdministration) {
  TFrm_MainTamberlode *main = LogOn("BEHEER", "Beheer!1");
  ASSERT_NE(main, nullptr);
  ASSERT_NE(main->Session(), nullptr);
  for (const char *key : {"0", "1", "E", "DATE"}) {
    TSelectionObject *entry = SelectionRegistry().FindSelection(key);
    ASSERT_NE(entry, nullptr) << key;
    EXPECT_EQ(entry->FormClass, "TFrmInputlineEditor");
  }
  ASSERT_NE(LispInterpeter::FindKeyword("QUERY"), nullptr);
  LispInterpeter::TLispReader reader;
  auto result = reader.Evaluate(
      "(GETFIELD DG_DESCRIPTION (QUERY \"select DG_DESCRIPTION from TBL_DESC_GROUP where DG_IDENT = 'LISP'\"))");
  EXPECT_EQ(LispInterpeter::TLispReader::Print(result.get()), "\"Lisp groep\"");
}

} // namespace
