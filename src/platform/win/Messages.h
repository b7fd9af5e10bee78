#pragma once
// Window handles and window messages. Any object that wants messages (a form, a hidden helper
// window) takes a handle with tl::AllocateHWnd and gives it back with tl::DeallocateHWnd.
// SendMessage calls the handler at once and returns its result; PostMessage queues the message
// and returns at once, and tl::ProcessPostedMessages delivers the queue in order. The GUI layer
// hooks tl::SetPostWakeup to run ProcessPostedMessages from its event loop.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/win/WinTypes.h"

// ---------------------------------------------------------------- message numbers

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETREDRAW = 0x000B;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_SETTINGCHANGE = 0x001A;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
constexpr UINT WM_GETMINMAXINFO = 0x0024;
constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
constexpr UINT WM_COPYDATA = 0x004A;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_HELP = 0x0053;
constexpr UINT WM_CONTEXTMENU = 0x007B;
constexpr UINT WM_NCHITTEST = 0x0084;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_INITMENU = 0x0116;
constexpr UINT WM_INITMENUPOPUP = 0x0117;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_ENTERMENULOOP = 0x0211;
constexpr UINT WM_EXITMENULOOP = 0x0212;
constexpr UINT WM_MOVING = 0x0216;
constexpr UINT WM_MDIACTIVATE = 0x0222;
constexpr UINT WM_DROPFILES = 0x0233;
// Numbers a program may give its own messages: WM_USER + n within a window class, WM_APP + n
// across the program.
constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_APP = 0x8000;

// Hit-test answers of WM_NCHITTEST.
constexpr LRESULT HTERROR = -2;
constexpr LRESULT HTTRANSPARENT = -1;
constexpr LRESULT HTNOWHERE = 0;
constexpr LRESULT HTCLIENT = 1;
constexpr LRESULT HTCAPTION = 2;

// WM_SYSCOMMAND commands.
constexpr WPARAM SC_SIZE = 0xF000;
constexpr WPARAM SC_MOVE = 0xF010;
constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr WPARAM SC_MAXIMIZE = 0xF030;
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_RESTORE = 0xF120;

// WM_ACTIVATE states.
constexpr WORD WA_INACTIVE = 0;
constexpr WORD WA_ACTIVE = 1;
constexpr WORD WA_CLICKACTIVE = 2;

// The data block of WM_COPYDATA; it stays the sender's and is valid during the call only.
struct COPYDATASTRUCT {
  ULONG_PTR dwData = 0;
  DWORD cbData = 0;
  const void *lpData = nullptr;
};

// One message as a window procedure sees it.
struct TMessage {
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
};

// ---------------------------------------------------------------- sending and posting

// Calls the handle's window procedure and returns its result; 0 for an unknown handle.
// From a thread other than the handle's own, the message is handed to the handle's thread
// (through the posted-message queue) and the caller waits for the result.
LRESULT SendMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Queues the message; false for an unknown handle. Safe from any thread.
bool PostMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
bool IsWindow(HWND wnd);
// Starts (or restarts) timer id of the handle; 0 for an unknown handle or a zero interval.
WPARAM SetTimer(HWND wnd, WPARAM id, unsigned elapseMs);
// Stops the timer; false when it was not set.
bool KillTimer(HWND wnd, WPARAM id);
// The same number for the same name (compared without regard to case), in 0xC000..0xFFFF.
UINT RegisterWindowMessage(const std::string &name);

namespace tl {

using TWndMethod = std::function<LRESULT(UINT msg, WPARAM wParam, LPARAM lParam)>;

// A new handle (never 0, never one given before) whose messages go to method. The handle
// belongs to the calling thread.
HWND AllocateHWnd(TWndMethod method);
// The handle stops receiving; messages still queued for it are dropped. A handler may free
// its own handle.
void DeallocateHWnd(HWND wnd);

// Delivers the messages queued when the call began, in the order they were posted, and
// returns how many were delivered. Messages posted meanwhile wait for the next call (the
// wake-up is called for them), so a handler that posts again cannot starve the event loop.
int ProcessPostedMessages();
// Messages queued and not yet delivered.
int PostedMessageCount();
// Called (from the posting thread, outside any lock) each time a message is queued, so the
// event loop can schedule ProcessPostedMessages. An empty function removes the hook.
void SetPostWakeup(std::function<void()> wakeup);

// Sends WM_COPYDATA with the text and its closing zero, as the system sends selections
// between windows; dwData is the sender's identifier.
LRESULT SendCopyDataText(HWND target, HWND sender, ULONG_PTR dwData, const std::string &text);

// Window timers. A timer sends WM_TIMER (wParam = its id) to its handle every elapse ms until
// KillTimer. The event loop that fires them is installed as the timer driver (the form layer
// installs one over its native timers; tests install a clock they move by hand); without a
// driver the timers are kept but do not fire.
class ITimerDriver {
public:
  virtual ~ITimerDriver() = default;
  virtual void Arm(HWND wnd, WPARAM id, unsigned elapseMs) = 0;
  virtual void Disarm(HWND wnd, WPARAM id) = 0;
};
// Returns the driver that was installed before.
ITimerDriver *SetTimerDriver(ITimerDriver *driver);
// Runs one tick of a timer (for drivers): WM_TIMER to the handle while the timer is set.
void FireTimer(HWND wnd, WPARAM id);
bool TimerActive(HWND wnd, WPARAM id);

} // namespace tl
