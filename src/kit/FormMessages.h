#pragma once

namespace lx {

class TlxForm;

// Notices a kit form sends on TlxMessageManager::Default(), each carrying the form.
struct TlxScaleChangedMessage {
  TlxForm* form;
  float scale;
};
struct TlxFormMovedMessage {
  TlxForm* form;
};
struct TlxAfterFormCloseMessage {
  TlxForm* form;
};
struct TlxMessageSizeBegin {
  TlxForm* form;
};
struct TlxMessageSizeEnd {
  TlxForm* form;
};

}  // namespace lx
