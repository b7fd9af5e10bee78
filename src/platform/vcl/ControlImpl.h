#pragma once
// Private to the platform folders: how a control reaches its native widget. Include only from
// .cpp files under src/platform (vcl, grid, print); the native classes are only named here.
//
// A control with a native widget of its own (a grid, a preview):
//   class TMyGrid : public TWinControl {            // in the public header, no Qt there
//   protected:
//     void *CreateWidget(void *parentWidget) override;   // return new QTableView(parent)
//     void UpdateWidget(unsigned changes) override;      // call the inherited one first
//   };
// The layer binds the widget to the control, routes its mouse, key and focus events to the
// control's events (keys by virtual-key code, shortcuts of the active form first) and frees it
// with the control. tl::vcl::ExistingWidget(control) gives the widget later (nullptr before the
// control was first shown).

#include <functional>
#include <string>

#include "platform/vcl/CanvasImpl.h"
#include "platform/vcl/Controls.h"

class QObject;
class QWidget;
class QString;

namespace tl::vcl {

// Reaches the protected parts of controls for the native side of this layer.
class ControlAccess {
public:
  static QWidget *WidgetOf(TControl *c) { return static_cast<QWidget *>(c->Widget()); }
  static QWidget *ExistingWidget(const TControl *c);
  static QWidget *ContainerOf(TWinControl *c) { return static_cast<QWidget *>(c->ChildContainer()); }
  static void Changed(TControl *c, unsigned what) { c->Changed(what); }
  static void NotePainted(TControl *c) { c->NotePainted(); }
  static void SetBoundsFromNative(TControl *c, int l, int t, int w, int h);
  static void PaintCustom(TCustomControl *c, TCanvas *canvas);
  static void PaintGraphic(TGraphicControl *c, TCanvas *canvas);
  static QObject *Hooks(TControl *c);
};

// The widget of a control, made when missing; nullptr when the control has no way to a form.
inline QWidget *WidgetOf(TControl *c) { return ControlAccess::WidgetOf(c); }
inline QWidget *ExistingWidget(const TControl *c) { return ControlAccess::ExistingWidget(c); }

// The control that a widget shows (walks up to the nearest widget that belongs to a control).
TControl *ControlOfWidget(QWidget *w);
// The top-level window a dialog opened now belongs above: the modal window in front, else the
// active form's window (the main window for an MDI child), else the main form's.
QWidget *ModalOwnerWindow();
// Makes the form's window stay above its opener's (a transient window of it, as the platform's
// owned windows were), without handing the widget to the opener's ownership.
void KeepAboveOpener(QWidget *window);
void BindWidget(QWidget *w, TControl *c);

// Installs the event filter that turns native input into the control's events; returns it.
QObject *InstallInputFilter(QWidget *w, TControl *c);
// Stops an input filter: it passes every event on from now on.
void ReleaseInputFilter(QObject *filter);

// The context to connect a widget's signals to a control with: the connections end when the
// control's destruction begins (TControl::ReleaseNativeHooks), before any of it is gone.
//   QObject::connect(le, &QLineEdit::textEdited, NativeHooks(this), [this](...) { ... });
QObject *NativeHooks(TControl *c);

// Runs what a native signal asks of a control. A signal has no caller to pass an exception
// on to, so it goes to the application's handler as one from the control.
void RunGuarded(TControl *c, const std::function<void()> &action);

QString QStr(const std::string &s);
std::string StdStr(const QString &s);

// Virtual-key codes and native keys.
int QtKeyToVK(int qtKey, bool keypad);
int VKToQtKey(int vk);

// Makes sure the native application exists (the offscreen one when none was made).
void EnsureNativeApp();
// Makes the program's native application, whose event dispatch shows what a handler raises
// instead of ending the program.
void NewNativeApplication(int &argc, char **argv);

} // namespace tl::vcl
