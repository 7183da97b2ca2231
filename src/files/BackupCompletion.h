#pragma once
class TdmMain;
struct TOperationResult;

// The end of a backup or restore run: a failure shows _FailedText (the message-text entry)
// as information, a cancel shows nothing, and a completed run allows writing the
// installer settings back (CAN_WRITE_DEVICE_SETTINGS; never cleared here).
void FinishBackupRun(TdmMain& _Model, const TOperationResult& _Result, const char* _FailedText);
