#pragma once
#include <QKeySequence>

class QAbstractButton;

// The keys of the frequent commands, the same on every page; only the page on screen
// answers them (the others' buttons are hidden).
enum TCommandKey { ckRead, ckWrite, ckNew, ckModify, ckDelete, ckExport, ckPrint };

QKeySequence CommandKeySequence(TCommandKey _Key);
// Gives _Button the key of _Key; its tooltip names the key, whatever language it is in.
void SetCommandKey(QAbstractButton* _Button, TCommandKey _Key);
// The key SetCommandKey gave _Button; empty when it has none.
QKeySequence CommandKeyOf(const QAbstractButton* _Button);
