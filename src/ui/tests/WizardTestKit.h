#pragma once
// What the wizard tests share.

#include "ui/vizWizardForms.h"

namespace tl::test {

// The wizard's main window as the dialog service hands it over.
inline TfrmvizWizardCustomMainForm *WizardMain(TCustomForm *f) { return static_cast<TfrmvizWizardCustomMainForm *>(f); }

} // namespace tl::test
