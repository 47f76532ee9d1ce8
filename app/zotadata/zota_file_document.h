// The editor's data-file window: the shared native data-file window with the editor's menu
// enabling, which follows the selection and the file's read-only state.
#pragma once

#include "gui/data_windows/native_data_document.h"

namespace zota {

class ZOTAFileDocument : public ZOTADataDocument {
 public:
  ZOTAFileDocument();
  void AdjustSpecialMenus() override;
  void OnActivation() override;
  void OnSelectionChange() override;
};

}  // namespace zota
