#pragma once
#include <QString>

class QHeaderView;

// A grid view keeps its layout as the state of its column header, one file per view
// under "Settings" named after the view ("gtvUser.ini").

// Stores _Header's state for view _View, creating the folder when missing; false with
// the reason in _Error when it could not.
bool SaveGridLayout(const QHeaderView& _Header, const QString& _View, QString* _Error);
// Restores the stored state of view _View; a missing file leaves the header alone, an
// unreadable one is logged under _Sender and left alone too.
void LoadGridLayout(QHeaderView& _Header, const QString& _View, const QString& _Sender);
