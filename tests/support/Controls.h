#pragma once
// Finds a dialog's control by the name it was given from its control id.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QString>
#include <QWidget>

namespace quillo::test {

template <class T = QPushButton>
T* Control(const QWidget* dlg, int id) {
    T* w = dlg->findChild<T*>(QString::number(id));
    EXPECT_NE(w, nullptr) << "no control " << id;
    return w;
}

}  // namespace quillo::test
