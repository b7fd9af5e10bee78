#include "ui/ToolBarLayout.h"

#include <algorithm>
#include <vector>

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/win/Registry.h"
#include "ui/Frm_Quorvanel.h"

namespace {

std::string LayoutKey(TWinControl *dock) { return TFrmQuorvanel::ControlStateKey(dock) + "AdvToolBars"; }

// The bars of the dock from the top down, as the user sees them.
std::vector<TToolBar *> BarsOf(TWinControl *dock) {
  std::vector<TToolBar *> bars;
  for (TControl *c : dock->ControlList())
    if (auto *bar = dynamic_cast<TToolBar *>(c))
      bars.push_back(bar);
  std::stable_sort(bars.begin(), bars.end(), [](TToolBar *a, TToolBar *b) { return a->Top() < b->Top(); });
  return bars;
}

} // namespace

void SaveToolBarLayout(TWinControl *dock) {
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  if (!reg.OpenKey(LayoutKey(dock), true))
    throw ERegistryException("Failed to open " + LayoutKey(dock));
  const std::vector<TToolBar *> bars = BarsOf(dock);
  for (size_t i = 0; i < bars.size(); ++i)
    reg.WriteString(bars[i]->Name(), IntToStr(static_cast<int>(i)) + ";" + (bars[i]->Visible() ? "1" : "0"));
}

void LoadToolBarLayout(TWinControl *dock) {
  struct TSaved {
    TToolBar *Bar;
    int Order;
  };
  std::vector<TSaved> saved;
  try {
    TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    if (!reg.OpenKeyReadOnly(LayoutKey(dock)))
      return;
    const std::vector<TToolBar *> bars = BarsOf(dock);
    for (size_t i = 0; i < bars.size(); ++i) {
      TToolBar *bar = bars[i];
      int order = static_cast<int>(i);
      if (reg.ValueExists(bar->Name())) {
        const std::string value = reg.ReadString(bar->Name());
        const size_t semi = value.find(';');
        int o = 0;
        const std::string shown = semi == std::string::npos ? std::string() : value.substr(semi + 1);
        if (semi != std::string::npos && TryStrToInt(value.substr(0, semi), o) && o >= 0 && (shown == "0" || shown == "1")) {
          order = o;
          // A bar the user hid stays hidden; one the window hides itself (nothing on it the user
          // may use) is not shown by an older layout.
          if (shown == "0")
            bar->SetVisible(false);
        }
      }
      saved.push_back({bar, order});
    }
  } catch (const std::exception &) {
    return; // a damaged registry never stops a window
  }
  std::stable_sort(saved.begin(), saved.end(), [](const TSaved &a, const TSaved &b) { return a.Order < b.Order; });
  // Bars aligned to the top stand in the order of their tops.
  int top = 0;
  for (const TSaved &s : saved) {
    s.Bar->SetTop(top);
    top += std::max(1, s.Bar->Height());
  }
  dock->Realign();
}
