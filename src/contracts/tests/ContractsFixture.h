#pragma once
// A fresh administration with a debtor, its project and a standard contract, and questions
// answered from a script.

#include <deque>
#include <string>
#include <vector>

#include "core/objects/docMessage.h"
#include "core/objects/docUserMessaging.h"
#include "db/testing/AdministrationFixture.h"

namespace tl::test {

// Answers the program's questions in order (No when the script runs out) and keeps every text.
class TQuestionScript : public IdocUserMessagePresenter {
public:
  TQuestionScript() {
    FPrevious = GetUserMessagePresenter();
    SetUserMessagePresenter(this);
  }
  ~TQuestionScript() override { SetUserMessagePresenter(FPrevious); }
  void Present(TdocMessage *message, const TdocMessageTypeConfig *, IdocTranslator *, uint8_t, bool) override {
    Texts.push_back(message->Text());
    if (auto *q = dynamic_cast<TdocQNUserMessage *>(message)) {
      TdocAnswer a = awNo;
      if (!Answers.empty()) {
        a = Answers.front();
        Answers.pop_front();
      }
      q->Result = a;
    }
  }
  std::deque<TdocAnswer> Answers;
  std::vector<std::string> Texts;

private:
  IdocUserMessagePresenter *FPrevious = nullptr;
};

class TContractsFixture : public TAdministrationFixture {
public:
  static constexpr int Debtor = 9001;
  static constexpr int Project = 9002;
  static constexpr int Standard = 7;

  static void SetUpTestSuite() {
    TAdministrationFixture::SetUpTestSuite();
    Exec("insert into TBL_CONTACTS (CN_ID, CN_MORE_ID, CN_LASTNAME) values (9001, 501, 'Debiteur Test')");
    Exec("insert into TBL_RELATIONS (REL_ID, REL_NAME_ID, REL_KIND_ID) values (9001, 9001, 11)");
    Exec("insert into TBL_CONTACTS (CN_ID, CN_MORE_ID, CN_LASTNAME) values (9002, 601, 'Kantoor Test')");
    Exec("insert into TBL_RELATIONS (REL_ID, REL_NAME_ID, REL_KIND_ID, REL_PARENT_ID) values (9002, 9002, 1, 9001)");
    Exec("insert into TBL_DESCRIPTIONS (DS_GROUP, DS_VALUE, DS_DESCRIPTION, DS_PROJECT, DS_PROJ_ID) values "
         "('CS', '7', 'Dagelijkse schoonmaak test', null, 3)");
    // The standard: two schedules, two tariffs and three tasks, texts on the second of each.
    Exec("insert into TBL_CONTRACT_FACTUUR (CF_ID, CF_CONTRACT_ID, CF_LINENBR, CF_KIND_ID, CF_TIMEUNIT_ID, CF_TIMES_PER) "
         "values (8001, -7, 1, 1, 2, null)");
    Exec("insert into TBL_CONTRACT_FACTUUR (CF_ID, CF_CONTRACT_ID, CF_LINENBR, CF_KIND_ID, CF_TIMEUNIT_ID, CF_TIMES_PER) "
         "values (8002, -7, 2, 1, 2, 3)");
    Exec("insert into TBL_CONTRACT_TARIFFS (CT_ID, CT_CONTRACT_ID, CT_LINENBR, CT_DESCRIPTION, CT_KIND_ID, "
         "CT_TARIFF_SALES, CT_TIMEUNIT_SALES_ID, CT_TARIFF_PURCHASE, CT_BTW_ID, CT_PARENT_ID) values "
         "(8101, -7, 1, 'Schoonmaak', 1, 1250.5, 2, 900, 3, -1)");
    Exec("insert into TBL_CONTRACT_TARIFFS (CT_ID, CT_CONTRACT_ID, CT_LINENBR, CT_DESCRIPTION, CT_KIND_ID, "
         "CT_TARIFF_SALES, CT_TIMEUNIT_SALES_ID, CT_BTW_ID) values (8102, -7, 2, 'Meerwerk', 2, 38, 9, 3)");
    Exec("insert into TBL_CONTRACT_HANDELING (CH_ID, CH_CONTRACT_ID, CH_HANDELING_ID, CH_DESCRIPTION, "
         "CH_CONTRACT_TARIFF_ID, CH_DURATION, CH_FREQUENCY, CH_PRINT_KIND, CH_DAYS) values "
         "(8201, -7, 1, 'Kantoren', 8101, 2.5, 5, 4, '0111110')");
    Exec("insert into TBL_CONTRACT_HANDELING (CH_ID, CH_CONTRACT_ID, CH_HANDELING_ID, CH_DESCRIPTION, "
         "CH_CONTRACT_TARIFF_ID, CH_DURATION, CH_FREQUENCY, CH_PRINT_KIND) values "
         "(8202, -7, 2, 'Sanitair', 9999, 1, 5, 4)");
    Exec("insert into TBL_CONTRACT_HANDELING (CH_ID, CH_CONTRACT_ID, CH_HANDELING_ID, CH_DESCRIPTION, "
         "CH_CONTRACT_TARIFF_ID, CH_DURATION, CH_FREQUENCY, CH_PRINT_KIND) values "
         "(8203, -7, 3, 'Meerwerk', 8102, 1, 1, 1)");
    Exec("insert into TBL_MEMO (TM_ID, TM_ORIGIN, TM_MASTER, TM_OWNER, TM_MEMO) values (8301, -111, 7, 2, "
         "'Factuur per maand')");
    Exec("insert into TBL_MEMO (TM_ID, TM_ORIGIN, TM_MASTER, TM_OWNER, TM_MEMO) values (8302, -112, 7, 2, "
         "'Meerwerk op nacalculatie')");
    Exec("insert into TBL_MEMO (TM_ID, TM_ORIGIN, TM_MASTER, TM_OWNER, TM_MEMO) values (8303, -4, 7, 1, "
         "'Bureaus en vloeren')");
  }

  static int Count(const std::string &sql) { return Scalar(sql).AsInteger(); }
};

} // namespace tl::test
