/*
 * Modal forms and the beep each go through a handler kept in a function-local static. showModal
 * and Beep call the installed handler when there is one and otherwise fall back to exec() or the
 * desktop bell. Each setter swaps in a new handler and returns the old one, so a caller can put it
 * back. The form's cancel button is kept as a dynamic property on the form itself.
 */
#include "ModalForm.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>

namespace crt {

namespace {
ModalHandler& modalHandler()
{
    static ModalHandler h;
    return h;
}
std::function<void()>& beepHandler()
{
    static std::function<void()> h;
    return h;
}
}

int showModal(QDialog& form)
{
    if (modalHandler()) {
        const int result = modalHandler()(form);
        // Stores the handler's answer as the form's result, so code that reads result() afterwards
        // sees what exec() would have left.
        form.setResult(result);
        return result;
    }
    return form.exec();
}

ModalHandler setModalHandler(ModalHandler handler)
{
    // The moved-from static is overwritten on the next line, so only the returned copy keeps the
    // old handler.
    ModalHandler previous = std::move(modalHandler());
    modalHandler() = std::move(handler);
    return previous;
}

QAbstractButton* defaultButton(const QDialog& form)
{
    // findChildren searches every descendant, not only direct children; the first push button
    // flagged as default wins.
    for (QPushButton* b : form.findChildren<QPushButton*>())
        if (b->isDefault())
            return b;
    return nullptr;
}

void setCancelButton(QDialog& form, QAbstractButton* button)
{
    form.setProperty("crtCancelButton", QVariant::fromValue<QObject*>(button));
}

QAbstractButton* cancelButton(const QDialog& form)
{
    // A form that never had a cancel button set yields a null QObject*, and qobject_cast of null
    // gives nullptr.
    return qobject_cast<QAbstractButton*>(form.property("crtCancelButton").value<QObject*>());
}

void Beep()
{
    if (beepHandler())
        beepHandler()();
    else
        QApplication::beep();
}

std::function<void()> setBeepHandler(std::function<void()> handler)
{
    auto previous = std::move(beepHandler());
    beepHandler() = std::move(handler);
    return previous;
}

}
