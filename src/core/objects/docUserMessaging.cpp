#include "core/objects/docUserMessaging.h"

#include <cstdio>
#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

TL_IMPLEMENT_CLASS(TdocIFUserMessage, TdocIFMessage)
TL_IMPLEMENT_CLASS(TdocWAUserMessage, TdocWAMessage)
TL_IMPLEMENT_CLASS(TdocERUserMessage, TdocERMessage)
TL_IMPLEMENT_CLASS(TdocQNUserMessage, TdocQNMessage)
TL_IMPLEMENT_CREATABLE(TdocUserMessageInfo, TdocOrderedItem)
TL_IMPLEMENT_CREATABLE(TdocUserMessageInfoSet, TdocOrderedSet)

namespace {

IdocUserMessagePresenter *gPresenter = nullptr;
std::unique_ptr<TdocUserMessaging> &GlobalMessaging() {
  static std::unique_ptr<TdocUserMessaging> messaging;
  return messaging;
}

// The options of a user message; the three non-question classes first, the question last.
TdocUserMessageOptions *OptionsOf(TObject *m) {
  if (auto *a = dynamic_cast<TdocIFUserMessage *>(m)) return a;
  if (auto *b = dynamic_cast<TdocWAUserMessage *>(m)) return b;
  if (auto *c = dynamic_cast<TdocERUserMessage *>(m)) return c;
  if (auto *d = dynamic_cast<TdocQNUserMessage *>(m)) return d;
  return nullptr;
}

const TdocUserMessageOptions *OptionsOf(const TObject *m) { return OptionsOf(const_cast<TObject *>(m)); }

std::string DialogTypeName(int dialogType) {
  static const char *const names[] = {"mtWarning", "mtError", "mtInformation", "mtConfirmation", "mtCustom"};
  if (dialogType >= 0 && dialogType <= 4) return names[dialogType];
  return std::to_string(dialogType);
}

} // namespace

bool GetNeverShowAgain(const TObject *m) {
  const auto *o = OptionsOf(m);
  return o && o->NeverShowAgain;
}
bool GetNeverShowAgainChecked(const TObject *m) {
  const auto *o = OptionsOf(m);
  return o && o->NeverShowAgainChecked;
}
bool GetAdditionalOption(const TObject *m) {
  const auto *o = OptionsOf(m);
  return o && o->AdditionalOption;
}
bool GetAdditionalOptionChecked(const TObject *m) {
  const auto *o = OptionsOf(m);
  return o && o->AdditionalOptionChecked;
}
std::string GetAdditionalOptionCaption(const TObject *m) {
  const auto *o = OptionsOf(m);
  return o ? o->AdditionalOptionCaption : std::string();
}
void SetNeverShowAgain(TObject *m, bool value) {
  if (auto *o = OptionsOf(m)) o->NeverShowAgain = value;
}
void SetAdditionalOption(TObject *m, bool value) {
  if (auto *o = OptionsOf(m)) o->AdditionalOption = value;
}
bool GetModal(const TObject *m) {
  if (auto *a = dynamic_cast<const TdocIFUserMessage *>(m)) return a->Modal;
  if (auto *b = dynamic_cast<const TdocWAUserMessage *>(m)) return b->Modal;
  if (auto *c = dynamic_cast<const TdocERUserMessage *>(m)) return c->Modal;
  return false;
}

TdocCompareResult TdocUserMessageInfo::CompareTo(TObject *item) {
  auto *other = CheckedCast<TdocUserMessageInfo>(item);
  if (Number < other->Number) return crLess;
  return Number == other->Number ? crEqual : crGreater;
}

TdocUserMessageInfo *TdocUserMessageInfoSet::FindByNumber(int32_t number) {
  auto *probe = new TdocUserMessageInfo(number, false, awOK);
  TObject *found = Find(probe);
  TdocItem::FreeOrRelease(probe);
  return static_cast<TdocUserMessageInfo *>(found);
}

void SetUserMessagePresenter(IdocUserMessagePresenter *presenter) { gPresenter = presenter; }
IdocUserMessagePresenter *GetUserMessagePresenter() { return gPresenter; }

TdocUserMessaging::TdocUserMessaging(IdocMessageSink *listener, IdocTranslator *translator)
    : FListener(listener), FTranslator(translator),
      FConfiguration(std::make_unique<TdocDefaultMessageTypeConfiguration>()),
      FRememberedAnswers(new TdocUserMessageInfoSet()) {
  FRememberedAnswers->AddRef();
}

TdocUserMessaging::~TdocUserMessaging() { FRememberedAnswers->Release(); }

IdocUserMessagePresenter *TdocUserMessaging::Presenter() const { return FPresenter ? FPresenter : gPresenter; }

void TdocUserMessaging::ShowMessage(TdocMessage *message) {
  const uint8_t kind = GetMessageType(message);
  if (kind == mtdocUnknown) throw EUnknownMessageType("Unknown message type.");
  TdocMessageTypeConfig *config = FConfiguration->GetConfig(kind);
  auto *question = dynamic_cast<TdocQNUserMessage *>(message);
  bool show = false;
  bool remember = false;
  TdocUserMessageInfo *info = nullptr;
  if (config->Enabled()) {
    show = true;
    if (GetNeverShowAgain(message)) {
      remember = true;
      info = FRememberedAnswers->FindByNumber(message->Number());
      if (!info) {
        info = new TdocUserMessageInfo(message->Number(), false, awOK);
        FRememberedAnswers->Add(info);
      } else if (info->Suppressed) {
        if (question) question->Result = info->Answer;
        show = false;
      }
    }
  }
  if (show) {
    const bool modal = question || GetNeverShowAgain(message) || GetModal(message);
    if (IdocUserMessagePresenter *presenter = Presenter())
      presenter->Present(message, config, FTranslator, FWindowStyle == 1 ? 1 : 0, modal);
    if (modal && remember) {
      info->Suppressed = GetNeverShowAgain(message);
      info->Answer = question ? question->Result : awOK;
    }
  }
  if (auto *qn = dynamic_cast<TdocQNMessage *>(message)) {
    const uint8_t result = question ? question->Result : qn->Answer();
    qn->SetAnswer(result >= 1 && result <= 11 ? result : awNone);
  }
  if (FListener) FListener->LogMessage(message);
}

void TdocUserMessaging::HandleException(TObject *, const std::exception &e) {
  std::string className = typeid(e).name();
  int status = 0;
  if (char *demangled = abi::__cxa_demangle(className.c_str(), nullptr, nullptr, &status)) {
    className = demangled;
    std::free(demangled);
  }
  TdocERUserMessage message("TdocUserMessaging.OnException()", 999999, e.what(), "Exception: " + className);
  try {
    ShowMessage(&message);
  } catch (const std::exception &again) {
    const std::string text = again.what();
    if (OnFatalException) {
      OnFatalException(text);
      return;
    }
    std::fprintf(stderr, "%s\n", text.c_str());
    std::abort();
  }
}

TdocUserMessaging *GetUserMessaging() {
  auto &m = GlobalMessaging();
  if (!m) m = std::make_unique<TdocUserMessaging>(nullptr, nullptr);
  return m.get();
}

void SetUserMessaging(std::unique_ptr<TdocUserMessaging> messaging) { GlobalMessaging() = std::move(messaging); }

namespace {

std::unique_ptr<TdocMessage> MakeUserMessage(int dialogType, const std::string &title, const std::string &text,
                                             TdocAnswers buttons, TdocAnswer defaultAnswer, int32_t number,
                                             const std::string &source) {
  switch (dialogType) {
  case 0: return std::make_unique<TdocWAUserMessage>(source, number, text, title);
  case 2: return std::make_unique<TdocIFUserMessage>(source, number, text, title);
  case 3: return std::make_unique<TdocQNUserMessage>(source, number, text, title, buttons, defaultAnswer);
  default: return nullptr;
  }
}

uint8_t ResultOf(TdocMessage *m) {
  auto *q = dynamic_cast<TdocQNUserMessage *>(m);
  return q ? q->Result : 0;
}

} // namespace

uint8_t ShowUserMessage(TdocUserMessaging *messaging, const std::string &title, const std::string &text, int dialogType,
                        TdocAnswers buttons, TdocAnswer defaultAnswer, int32_t number, const std::string &source) {
  auto m = MakeUserMessage(dialogType, title, text, buttons, defaultAnswer, number, source);
  if (!m) throw Exception(Format("Dialogs of type %s are not supported.", {DialogTypeName(dialogType)}));
  (messaging ? messaging : GetUserMessaging())->ShowMessage(m.get());
  return ResultOf(m.get());
}

uint8_t ShowUserMessageRemember(TdocUserMessaging *messaging, const std::string &title, const std::string &text,
                                int dialogType, TdocAnswers buttons, TdocAnswer defaultAnswer, int32_t number,
                                bool &neverShowAgain, const std::string &source) {
  auto m = MakeUserMessage(dialogType, title, text, buttons, defaultAnswer, number, source);
  if (!m) return 0;
  SetNeverShowAgain(m.get(), neverShowAgain);
  (messaging ? messaging : GetUserMessaging())->ShowMessage(m.get());
  neverShowAgain = GetNeverShowAgain(m.get());
  return ResultOf(m.get());
}

uint8_t ShowUserMessageWithOption(TdocUserMessaging *messaging, const std::string &title, const std::string &text,
                                  int dialogType, TdocAnswers buttons, TdocAnswer defaultAnswer, int32_t number,
                                  bool &neverShowAgain, bool &additionalOption, bool optionChecked,
                                  const std::string &optionCaption, const std::string &source) {
  auto m = MakeUserMessage(dialogType, title, text, buttons, defaultAnswer, number, source);
  if (!m) return 0;
  auto *o = OptionsOf(static_cast<TObject *>(m.get()));
  o->NeverShowAgain = neverShowAgain;
  o->AdditionalOption = additionalOption;
  o->AdditionalOptionChecked = optionChecked;
  o->AdditionalOptionCaption = optionCaption;
  (messaging ? messaging : GetUserMessaging())->ShowMessage(m.get());
  neverShowAgain = o->NeverShowAgain;
  additionalOption = o->AdditionalOption;
  return ResultOf(m.get());
}
