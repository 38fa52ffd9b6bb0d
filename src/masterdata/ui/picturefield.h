#pragma once
// A picture stored with a record (FOTO of the registry tables, the article's picture): the
// picture shown scaled in a label, a button that loads a bmp/jpg/png file, a button that
// removes it after asking. The bytes are the file's own and go to the record at its save.
//
//   PictureField* foto = new PictureField(ui.fotoANA, ui.immagine, ui.LEVA, this);
//   foto->setBytes(record.value("FOTO").toByteArray());   // when a record is shown
//   record.setValue("FOTO", foto->storedValue());          // when it is saved

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class QAbstractButton;
class QLabel;

namespace qv {

class PictureField : public QObject {
    Q_OBJECT
public:
    // load and remove may be null (a window without those buttons).
    PictureField(QLabel* view, QAbstractButton* load, QAbstractButton* remove, QObject* parent = nullptr);

    const QByteArray& bytes() const { return m_bytes; }
    // What the record's field takes: the bytes, or NULL for no picture.
    QVariant storedValue() const { return m_bytes.isEmpty() ? QVariant() : QVariant(m_bytes); }
    void setBytes(const QByteArray& bytes);

    // The buttons are usable only while the record is being edited.
    void setEditable(bool on);
    // Loads a picture file ("Il file non esiste!" for a missing file; a file that is not a
    // picture changes nothing). False when nothing was loaded.
    bool load(const QString& path);
    // Asks "Confermi la cancellazione dell'immagine?" (default No) and empties the picture.
    void remove();
    // The file dialog of the load button, opening in this folder.
    void setStartFolder(const QString& folder) { m_folder = folder; }

    // Shows a picture scaled into a label (an empty pixmap clears it).
    static void showScaled(QLabel* label, const QByteArray& bytes);

signals:
    void changed();

private:
    void choose();
    void show();

    QPointer<QLabel> m_view;
    QPointer<QAbstractButton> m_load;
    QPointer<QAbstractButton> m_remove;
    QByteArray m_bytes;
    QString m_folder;
};

} // namespace qv
