#pragma once
// A non-visual component that a form drops on itself to hide, or show again,
// the program's task-bar button. It acts on the application object only,
// never on windows of other programs.

#include <QObject>

#include <stdexcept>

class TFormNotOwner : public std::runtime_error {
public:
    TFormNotOwner() : std::runtime_error("The owner of TNoTask Component is not a TForm") {}
};

class TDuplicateComponent : public std::runtime_error {
public:
    TDuplicateComponent() : std::runtime_error("There is already a TNoTask component on this Form") {}
};

class TNoTask : public QObject {
    Q_OBJECT
public:
    // While components are being designed, the owner must be a form that
    // holds no other TNoTask; at run time nothing is checked.
    explicit TNoTask(QObject* owner);

    // Applies HideForm once the owning form is complete (run time only).
    void Loaded();

    bool HideForm() const { return m_hideForm; }
    // Stores and applies at once, also when the value does not change.
    void setHideForm(bool hide);

private:
    void apply();

    bool m_hideForm = false;
};
