#include "model/RecordTransfer.h"

#include "base/Logger.h"

namespace {
class TNoRecordTransfer : public TRecordTransfer {
public:
  bool AppendOrChangeRecord(const QString& _Table, TEditState, bool, bool, bool) override {
    return Refuse(QStringLiteral("write to ") + _Table);
  }
  bool EmptyTable(const QString& _Prefix, bool) override { return Refuse(QStringLiteral("empty ") + _Prefix); }
  bool ReadRecords(const QString& _Table, const QString&, TTransferMode) override {
    return Refuse(QStringLiteral("read ") + _Table);
  }

private:
  static bool Refuse(const QString& _What) {
    Log(ltError, QStringLiteral("RecordTransfer"), QStringLiteral("No module transfer to ") + _What);
    return false;
  }
};

TNoRecordTransfer g_NoRecordTransfer;
// Not owned here, so the installed object must outlive every call to RecordTransfer().
TRecordTransfer* g_RecordTransfer = nullptr;  // user-interface thread only
}  // namespace

// The choice is made on every call, so a later SetRecordTransfer takes effect at once.
TRecordTransfer& RecordTransfer() { return g_RecordTransfer ? *g_RecordTransfer : g_NoRecordTransfer; }

void SetRecordTransfer(TRecordTransfer* _Transfer) { g_RecordTransfer = _Transfer; }
