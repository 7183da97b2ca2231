#pragma once
#include <QString>

class QHeaderView;

// A grid view keeps its layout as the state of its column header, in one file per view
// under the "Settings" folder: "<view name>.ini".

// Stores _Header's state for _View, creating the folder when missing; a failure is
// logged as "SaveGridSettings # Failed".
void SaveGridLayout(QHeaderView* _Header, const QString& _View);
// Restores _Header's state for _View when its file exists; a damaged file is logged and
// left alone.
void LoadGridLayout(QHeaderView* _Header, const QString& _View);
