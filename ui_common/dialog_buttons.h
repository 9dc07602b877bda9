#pragma once
// The row of "确定" (the default button) and "取消" at the right of a
// dialog's foot: 确定 runs confirm, 取消 rejects the dialog.
#include <functional>

class QDialog;
class QHBoxLayout;

QHBoxLayout* ConfirmButtons(QDialog* dialog, std::function<void()> confirm);
