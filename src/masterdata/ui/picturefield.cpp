#include "masterdata/ui/picturefield.h"

#include "platform/messages.h"
#include "platform/picturefile.h"
#include "platform/ui/filedialogs.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPixmap>

namespace qv {

PictureField::PictureField(QLabel* view, QAbstractButton* load, QAbstractButton* remove, QObject* parent)
    : QObject(parent)
    , m_view(view)
    , m_load(load)
    , m_remove(remove)
{
    if (m_load)
        connect(m_load, &QAbstractButton::clicked, this, &PictureField::choose);
    if (m_remove)
        connect(m_remove, &QAbstractButton::clicked, this, &PictureField::remove);
}

void PictureField::setBytes(const QByteArray& bytes)
{
    m_bytes = bytes;
    show();
}

void PictureField::setEditable(bool on)
{
    if (m_load)
        m_load->setEnabled(on);
    if (m_remove)
        m_remove->setEnabled(on);
}

void PictureField::choose()
{
    const QString path = openFile(m_view ? m_view->window() : nullptr,
                                  {.purpose = QStringLiteral("foto"), .title = QStringLiteral("Foto"),
                                   .filter = QStringLiteral("Immagini bmp, jpg (*.bmp *.jpg *.jpeg *.png)"), .folder = m_folder});
    if (!path.isEmpty())
        load(path);
}

bool PictureField::load(const QString& path)
{
    const auto bytes = readPictureFile(path);
    if (!bytes)
        return false;
    m_bytes = *bytes;
    show();
    emit changed();
    return true;
}

void PictureField::remove()
{
    if (m_bytes.isEmpty() || !msg().askDestructive(QStringLiteral("Confermi la cancellazione dell'immagine?")))
        return;
    m_bytes.clear();
    show();
    emit changed();
}

void PictureField::show()
{
    showScaled(m_view, m_bytes);
}

void PictureField::showScaled(QLabel* label, const QByteArray& bytes)
{
    if (!label)
        return;
    QPixmap pix;
    if (bytes.isEmpty() || !pix.loadFromData(bytes)) {
        label->clear();
        return;
    }
    label->setPixmap(pix.scaled(label->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace qv
