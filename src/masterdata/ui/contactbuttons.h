#pragma once
// The contact buttons beside the registry boxes: "Componi" beside the telephone and the
// mobile, "Invia" beside the e-mail, "Apri" beside the web address. Each hands an address to
// the system (tel:, mailto:, the web site); an empty box does nothing.

#include <QObject>
#include <QPointer>

class QAbstractButton;
class QLineEdit;

namespace qv {

class ContactButtons : public QObject {
    Q_OBJECT
public:
    struct Boxes {
        QLineEdit* tel;
        QLineEdit* cellulare;
        QLineEdit* email;
        QLineEdit* url;
    };
    struct Buttons {
        QAbstractButton* chiamatel;
        QAbstractButton* chiamacell;
        QAbstractButton* senmail;
        QAbstractButton* web;
    };
    ContactButtons(Boxes boxes, Buttons buttons, QObject* parent = nullptr);

    void componiTelefono();
    void componiCellulare();
    void inviaMail();
    void apriWeb();

private:
    Boxes m_boxes;
};

} // namespace qv
