// The main frame's classic menu bar: flat, without gripper or borders.
#pragma once

#include <QMenuBar>

class CKVAppMenuBar : public QMenuBar {
public:
    explicit CKVAppMenuBar(QWidget* parent = nullptr);
};
