#include "masterdata/ui/folderbrowser.h"

#include "ui_registryfolders.h"

#include "masterdata/ui/picturefield.h"
#include "masterdata/ui/scanneracquisition.h"
#include "platform/messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStorageInfo>

namespace qv {

FolderBrowser::FolderBrowser(QWidget* panel, QObject* parent)
    : QObject(parent)
    , m_ui(std::make_unique<Ui::RegistryFolders>())
{
    m_ui->setupUi(panel);
    Ui::RegistryFolders& d = *m_ui;
    connect(d.Drive1, &QComboBox::activated, this, [this](int i) { mostraCartella(m_ui->Drive1->itemData(i).toString()); });
    // A folder opens on double click or Enter, one level at a time.
    connect(d.Dir1, &QListWidget::itemActivated, this, [this](QListWidgetItem*) { entraDaLista(); });
    connect(d.File1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (item)
            mostraFile(QDir(m_folder).filePath(item->text()));
    });
    connect(d.apri, &QPushButton::clicked, this, &FolderBrowser::soloImmagini);
    connect(d.importa, &QPushButton::clicked, this, &FolderBrowser::acquisisciDaScanner);
    riempiDischi();
    mostraCartella(QDir::homePath());
}

FolderBrowser::~FolderBrowser() = default;

QLabel* FolderBrowser::picture() const
{
    return m_ui->foto;
}

void FolderBrowser::riempiDischi()
{
    QComboBox* drives = m_ui->Drive1;
    drives->clear();
    drives->addItem(QDir::homePath(), QDir::homePath());
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
        if (!s.isValid() || !s.isReady() || s.rootPath() == QDir::homePath())
            continue;
        const QString fs = QString::fromLatin1(s.fileSystemType());
        if (fs == QLatin1String("proc") || fs == QLatin1String("sysfs") || fs == QLatin1String("tmpfs")
            || fs == QLatin1String("devtmpfs") || fs == QLatin1String("overlay"))
            continue;
        drives->addItem(s.rootPath(), s.rootPath());
    }
}

void FolderBrowser::mostraCartella(const QString& path)
{
    // The folder by its real path: a link back to a folder above (/bin/X11) leads there and
    // does not grow the path.
    const QString real = path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
    if (real.isEmpty() || !QFileInfo(real).isDir())
        return;
    QDir dir(real);
    m_folder = dir.absolutePath();
    m_ui->lbl_dir->setText(QStringLiteral("Cartelle: ") + QDir::toNativeSeparators(m_folder));
    QListWidget* dirs = m_ui->Dir1;
    dirs->clear();
    if (!dir.isRoot())
        dirs->addItem(QStringLiteral(".."));
    dirs->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    QListWidget* files = m_ui->File1;
    files->clear();
    QStringList filters;
    if (!m_fileFilter.isEmpty())
        filters << m_fileFilter << m_fileFilter.toUpper();
    files->addItems(dir.entryList(filters, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

void FolderBrowser::entraDaLista()
{
    QListWidgetItem* item = m_ui->Dir1->currentItem();
    if (item)
        mostraCartella(QDir(m_folder).filePath(item->text()));
}

void FolderBrowser::soloImmagini()
{
    m_fileFilter = QStringLiteral("*.jpg");
    mostraCartella(m_folder);
}

bool FolderBrowser::mostraFile(const QString& path)
{
    QFile f(path);
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly))
        bytes = f.readAll();
    if (QImage::fromData(bytes).isNull()) {
        msg().error(QStringLiteral("Errore, questo non è un file immagine"));
        return false;
    }
    PictureField::showScaled(m_ui->foto, bytes);
    return true;
}

void FolderBrowser::acquisisciDaScanner()
{
    if (const std::optional<QString> path = acquisisciImmagine(m_folder)) {
        mostraFile(*path);
        mostraCartella(m_folder);
    }
}

} // namespace qv
