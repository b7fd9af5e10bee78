#pragma once
// User messages: every warning, information, error or question the program puts before the
// user is a message object handed to a dispatcher. The dispatcher decides whether it is shown
// (per-kind switches, answers the user asked to have remembered), has the message window
// show it, collects the answer and passes every message on to its listener (a log).
//
// The window itself belongs to the user interface: it installs a presenter. Without one
// (batch runs, tests that install none) nothing is shown and a question keeps its default.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "core/objects/docMessage.h"
#include "core/objects/docSets.h"

class IdocTranslator; // the run-time translator of the user interface

TL_DECLARE_EXCEPTION(EUnknownMessageType, Exception)

// What the message window offers besides the texts; shared by the four user-message classes.
struct TdocUserMessageOptions {
  bool NeverShowAgain = false;          // in: offer the box; out: the user ticked it
  bool NeverShowAgainChecked = false;   // initial state of that box
  bool AdditionalOption = false;        // in: offer a second box; out: its state
  bool AdditionalOptionChecked = false; // initial state of the second box
  std::string AdditionalOptionCaption;
};

#define TL_DOC_USER_MESSAGE(Name, Base)                                                       \
  class Name : public Base, public TdocUserMessageOptions {                                   \
    TL_CLASS(Name, Base)                                                                      \
  public:                                                                                     \
    Name(std::string source, int32_t number, std::string text, std::string title)             \
        : Base(std::move(source), number, std::move(text), std::move(title)) {}               \
    bool Modal = true;                                                                        \
  };
TL_DOC_USER_MESSAGE(TdocIFUserMessage, TdocIFMessage)
TL_DOC_USER_MESSAGE(TdocWAUserMessage, TdocWAMessage)
TL_DOC_USER_MESSAGE(TdocERUserMessage, TdocERMessage)
#undef TL_DOC_USER_MESSAGE

// A question: always modal. Result holds the default answer until the window opens, then the
// button pressed, or 12 when the window was closed without a button.
class TdocQNUserMessage : public TdocQNMessage, public TdocUserMessageOptions {
  TL_CLASS(TdocQNUserMessage, TdocQNMessage)
public:
  TdocQNUserMessage(std::string source, int32_t number, std::string text, std::string title, TdocAnswers buttons,
                    TdocAnswer defaultAnswer)
      : TdocQNMessage(std::move(source), number, std::move(text), std::move(title), awNone), Buttons(buttons),
        Result(defaultAnswer) {}
  TdocAnswers Buttons;
  uint8_t Result;
};

constexpr uint8_t mrClosedWithoutButton = 12;

// Class-less access to the shared fields of any user message; other objects give false or
// an empty caption, and setters do nothing for them.
bool GetNeverShowAgain(const TObject *message);
bool GetNeverShowAgainChecked(const TObject *message);
bool GetAdditionalOption(const TObject *message);
bool GetAdditionalOptionChecked(const TObject *message);
std::string GetAdditionalOptionCaption(const TObject *message);
void SetNeverShowAgain(TObject *message, bool value);
void SetAdditionalOption(TObject *message, bool value);
// True only for the three non-question classes with their flag set.
bool GetModal(const TObject *message);

// A remembered answer, ordered by message number.
class TdocUserMessageInfo : public TdocOrderedItem {
  TL_CLASS(TdocUserMessageInfo, TdocOrderedItem)
public:
  TdocUserMessageInfo() = default;
  TdocUserMessageInfo(int32_t number, bool suppressed, uint8_t answer)
      : Number(number), Suppressed(suppressed), Answer(answer) {}
  TdocCompareResult CompareTo(TObject *item) override;
  int32_t Number = 0;
  bool Suppressed = false;
  uint8_t Answer = awOK;
};

class TdocUserMessageInfoSet : public TdocOrderedSet {
  TL_CLASS(TdocUserMessageInfoSet, TdocOrderedSet)
public:
  using TdocOrderedSet::TdocOrderedSet;
  TdocUserMessageInfo *FindByNumber(int32_t number);
};

// The message window, as the user interface provides it.
//  - modal: show the texts, put the focus on the button of a question's default answer (the
//    value Result holds on entry), then: a button sets Result to its answer, closing without
//    a button leaves 12; on closing write the never-show-again box into NeverShowAgain (when
//    offered) and the second box into AdditionalOption (when offered). A question shows
//    exactly the buttons of its mask, other kinds one OK button.
//  - not modal: the caller frees the message as soon as Present returns, so a window that
//    stays open keeps a copy of what it shows.
class IdocUserMessagePresenter {
public:
  virtual ~IdocUserMessagePresenter() = default;
  virtual void Present(TdocMessage *message, const TdocMessageTypeConfig *config, IdocTranslator *translator,
                       uint8_t windowStyle, bool modal) = 0;
};

// The process-wide presenter (the user interface's message window); nil shows nothing.
void SetUserMessagePresenter(IdocUserMessagePresenter *presenter);
IdocUserMessagePresenter *GetUserMessagePresenter();

class TdocUserMessaging {
public:
  TdocUserMessaging(IdocMessageSink *listener, IdocTranslator *translator);
  ~TdocUserMessaging();

  // Shows one message (see the class comment); the message stays the caller's. Raises
  // EUnknownMessageType "Unknown message type." for a message of no known kind.
  void ShowMessage(TdocMessage *message);
  // Shows an exception as an error message (number 999999). When showing fails in turn, the
  // fatal handler takes over (by default: the text on standard error, then the program ends).
  void HandleException(TObject *sender, const std::exception &e);

  IdocMessageSink *Listener() const { return FListener; }
  void SetListener(IdocMessageSink *l) { FListener = l; }
  IdocTranslator *Translator() const { return FTranslator; }
  void SetTranslator(IdocTranslator *t) { FTranslator = t; }
  TdocMessageTypeConfiguration &Configuration() { return *FConfiguration; }
  TdocUserMessageInfoSet &RememberedAnswers() { return *FRememberedAnswers; }
  uint8_t WindowStyle() const { return FWindowStyle; }
  void SetWindowStyle(uint8_t s) { FWindowStyle = s; }
  // A presenter of this dispatcher's own, in place of the process-wide one.
  void SetPresenter(IdocUserMessagePresenter *p) { FPresenter = p; }

  std::function<void(const std::string &text)> OnFatalException;

private:
  IdocUserMessagePresenter *Presenter() const;

  IdocMessageSink *FListener;
  IdocTranslator *FTranslator;
  std::unique_ptr<TdocMessageTypeConfiguration> FConfiguration;
  TdocUserMessageInfoSet *FRememberedAnswers;
  uint8_t FWindowStyle = 0;
  IdocUserMessagePresenter *FPresenter = nullptr;
};

// The program's dispatcher; created on first use without listener and translator when the
// start-up has not installed one.
TdocUserMessaging *GetUserMessaging();
void SetUserMessaging(std::unique_ptr<TdocUserMessaging> messaging);

// DialogType is the platform's message dialogue type: 0 warning, 1 error, 2 information,
// 3 confirmation (a question), 4 custom. Warnings and information answer 0; a question answers
// the button chosen. Error and custom raise "Dialogs of type %s are not supported.".
uint8_t ShowUserMessage(TdocUserMessaging *messaging, const std::string &title, const std::string &text, int dialogType,
                        TdocAnswers buttons, TdocAnswer defaultAnswer, int32_t number = 0,
                        const std::string &source = std::string());
// As ShowUserMessage, offering the never-show-again box; types other than 0, 2, 3 answer 0.
uint8_t ShowUserMessageRemember(TdocUserMessaging *messaging, const std::string &title, const std::string &text,
                                int dialogType, TdocAnswers buttons, TdocAnswer defaultAnswer, int32_t number,
                                bool &neverShowAgain, const std::string &source = std::string());
uint8_t ShowUserMessageWithOption(TdocUserMessaging *messaging, const std::string &title, const std::string &text,
                                  int dialogType, TdocAnswers buttons, TdocAnswer defaultAnswer, int32_t number,
                                  bool &neverShowAgain, bool &additionalOption, bool optionChecked,
                                  const std::string &optionCaption, const std::string &source = std::string());
