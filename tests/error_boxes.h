#pragma once

// Answers the program's error boxes with OK as they open and keeps what
// each one showed.

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <utility>
#include <vector>

struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    qsizetype buttons = 0;
    Qt::WindowModality modality = Qt::NonModal;
};

class ErrorBoxes {
public:
    ErrorBoxes()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || box->property("answered").toBool())
                return;
            box->setProperty("answered", true);
            seen.push_back({box->windowTitle(), box->text(), box->icon(), box->buttons().size(),
                            box->windowModality()});
            box->button(QMessageBox::Ok)->click();
        });
        timer_.start(10);
    }

    QStringList texts() const
    {
        QStringList list;
        for (const SeenBox& box : seen)
            list << box.text;
        return list;
    }

    std::vector<SeenBox> seen;

private:
    QTimer timer_;
};
