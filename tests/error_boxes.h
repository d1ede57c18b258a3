#pragma once

// Answers the program's error boxes with OK as they open and keeps what
// each one showed.

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMessageBox>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <cstddef>
#include <utility>
#include <vector>

struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    qsizetype buttons = 0;
    Qt::WindowModality modality = Qt::NonModal;
};

// Sees each message box as it is shown (the Show event, through an event
// filter on the application) and presses its OK from the box's own event
// loop.
class ErrorBoxes : public QObject {
public:
    ErrorBoxes()
    {
        QApplication::instance()->installEventFilter(this);
        // A box already open when this starts watching is answered too.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            answer(box);
    }

    QStringList texts() const
    {
        QStringList list;
        for (const SeenBox& box : seen)
            list << box.text;
        return list;
    }

    // Handles events until count boxes have been seen in all, or until the
    // deadline; tells whether they were.
    bool wait_for(std::size_t count, std::chrono::milliseconds deadline = std::chrono::seconds(20))
    {
        if (seen.size() >= count)
            return true;
        QEventLoop loop;
        wanted_ = count;
        waiting_ = &loop;
        QTimer::singleShot(deadline, &loop, &QEventLoop::quit);
        loop.exec();
        waiting_ = nullptr;
        return seen.size() >= count;
    }

    std::vector<SeenBox> seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* box = qobject_cast<QMessageBox*>(watched))
                answer(box);
        return false;
    }

private:
    void answer(QMessageBox* box)
    {
        if (box->property("answered").toBool())
            return;
        box->setProperty("answered", true);
        seen.push_back({box->windowTitle(), box->text(), box->icon(), box->buttons().size(), box->windowModality()});
        // Shown is not yet waiting: the press is queued for the box's own
        // event loop, which then ends on it.
        QMetaObject::invokeMethod(
            box,
            [box] {
                if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                    ok->click();
                else
                    box->reject();
            },
            Qt::QueuedConnection);
        if (waiting_ != nullptr && seen.size() >= wanted_)
            waiting_->quit();
    }

    QEventLoop* waiting_ = nullptr;
    std::size_t wanted_ = 0;
};
