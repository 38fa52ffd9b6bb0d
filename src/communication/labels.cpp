/*
 * Lays out sheets of labels from a JSON project and the records of a table, as a PDF file, a
 * printed run or a designer's preview. A project is parsed, then checked by checkLabelProject
 * before it is used or saved, and loadLabelProject falls back from the user's file to the shipped
 * file to the built-in project. LabelSource keeps only the requested fields that are real columns,
 * and turns each row into LabelValues text. drawLabels asks labelSlot for each index's page and
 * rectangle, then drawLabel draws the picture first, then the barcode, then the substituted lines
 * in the space left. writeLabelsPdf drives drawLabels inside writePdfFile's callback and keeps the
 * file only when the run is Done.
 */
#include "communication/labels.h"

#include "platform/barcode.h"
#include "platform/database.h"
#include "platform/drawing/pdffile.h"
#include "platform/drawing/pdfsurface.h"
#include "platform/drawing/surface.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStorageInfo>
#include <algorithm>
#include <cmath>

namespace qv {

namespace {

// Built once and shared by every placeholder function. A name is ASCII letters, digits or
// underscores, so "{COD-1}" or "{ }" is not a placeholder and stays as plain text.
const QRegularExpression& placeholderPattern()
{
    static const QRegularExpression re(QStringLiteral("\\{([A-Za-z0-9_]+)\\}"));
    return re;
}

QJsonObject sizeObject(const QSizeF& s)
{
    return QJsonObject{{QStringLiteral("larghezza"), s.width()}, {QStringLiteral("altezza"), s.height()}};
}

// Accepts only an object whose two members are both JSON numbers. On false, `out` is left
// untouched.
bool readSize(const QJsonValue& v, QSizeF* out)
{
    if (!v.isObject())
        return false;
    const QJsonObject o = v.toObject();
    if (!o.value(QStringLiteral("larghezza")).isDouble() || !o.value(QStringLiteral("altezza")).isDouble())
        return false;
    *out = QSizeF(o.value(QStringLiteral("larghezza")).toDouble(), o.value(QStringLiteral("altezza")).toDouble());
    return true;
}

// A text cut, character by character, to the width; "" when not even one character fits.
QString fitted(const DrawingSurface& surface, const QString& text, double width)
{
    // A text that fits costs one measure. Otherwise a binary search finds the longest prefix that
    // fits, which assumes the width never shrinks as characters are added.
    if (surface.textWidth(text) <= width)
        return text;
    int lo = 0;
    int hi = int(text.size());
    while (lo < hi) {
        // mid rounds up so that `lo = mid` always moves forward. With lo 3 and hi 4, mid is 4;
        // rounding down would give 3 and loop forever.
        const int mid = (lo + hi + 1) / 2;
        if (surface.textWidth(text.left(mid)) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    return text.left(lo);
}

QString valueText(const QVariant& v)
{
    // A byte array is a picture column, and it prints as nothing so that its bytes never show as
    // text.
    if (!v.isValid() || v.isNull() || v.typeId() == QMetaType::QByteArray)
        return {};
    return v.toString();
}

} // namespace

// ---- projects ----

LabelProject defaultLabelProject(LabelKind kind)
{
    // The page keeps the struct's default of 210 x 297. Both presets pass checkLabelProject:
    // customers take 3 x 70 = 210 mm across and 0,5 + 8 x 37 = 296,5 mm down; articles take 2 x
    // 105 = 210 mm across and 1,5 + 7 x 42 = 295,5 mm down.
    LabelProject p;
    if (kind == LabelKind::Clienti) {
        p.titolo = QStringLiteral("Etichette clienti A4 3 x 8 (70 x 37 mm)");
        p.righe = 8;
        p.colonne = 3;
        p.etichetta = QSizeF(70, 37);
        p.margineSopra = 0.5;
        p.margineSinistro = 0;
        p.rientro = 5;
        p.carattere = PrintFont{QStringLiteral("Arial"), 10, false, false, false};
        p.righeTesto = {QStringLiteral("{RAG_SOC}"), QStringLiteral("{COGNOME} {NOME}"),
                        QStringLiteral("{INDIRIZZO}"), QStringLiteral("{CAP} {CITTA} {PROV}")};
    } else {
        p.titolo = QStringLiteral("Etichette articoli A4 2 x 7 (105 x 42 mm) con codice a barre");
        p.righe = 7;
        p.colonne = 2;
        p.etichetta = QSizeF(105, 42);
        p.margineSopra = 1.5;
        p.margineSinistro = 0;
        p.rientro = 4;
        p.carattere = PrintFont{QStringLiteral("Arial"), 10, false, false, false};
        p.righeTesto = {QStringLiteral("{CODICE}"), QStringLiteral("{DESCRIZIONE}"),
                        QStringLiteral("Prezzo: {PREZZO_VENDITA}")};
        p.campoCodiceBarre = QStringLiteral("CODICE");
        p.altezzaCodiceBarre = 14;
    }
    return p;
}

QString labelProjectFileName(LabelKind kind)
{
    return kind == LabelKind::Clienti ? QStringLiteral("Predefinito_Label_Clienti.lbl")
                                      : QStringLiteral("Predefinito_Label_Articoli.lbl");
}

QString labelTable(LabelKind kind)
{
    return kind == LabelKind::Clienti ? QStringLiteral("CLIENTI") : QStringLiteral("ARTICOLI_EURO");
}

QByteArray labelProjectToJson(const LabelProject& p)
{
    QJsonObject o;
    // "formato" and "versione" are the tags that labelProjectFromJson checks before reading
    // anything else.
    o.insert(QStringLiteral("formato"), QStringLiteral("quarvello-etichette"));
    o.insert(QStringLiteral("versione"), 1);
    o.insert(QStringLiteral("titolo"), p.titolo);
    o.insert(QStringLiteral("pagina"), sizeObject(p.pagina));
    o.insert(QStringLiteral("righe"), p.righe);
    o.insert(QStringLiteral("colonne"), p.colonne);
    o.insert(QStringLiteral("margini"), QJsonObject{{QStringLiteral("sopra"), p.margineSopra},
                                                    {QStringLiteral("sinistra"), p.margineSinistro}});
    o.insert(QStringLiteral("etichetta"), sizeObject(p.etichetta));
    o.insert(QStringLiteral("spazi"), QJsonObject{{QStringLiteral("orizzontale"), p.spazioOrizzontale},
                                                  {QStringLiteral("verticale"), p.spazioVerticale}});
    o.insert(QStringLiteral("rientro"), p.rientro);
    o.insert(QStringLiteral("carattere"), QJsonObject{{QStringLiteral("nome"), p.carattere.name},
                                                      {QStringLiteral("punti"), p.carattere.points},
                                                      {QStringLiteral("grassetto"), p.carattere.bold},
                                                      {QStringLiteral("corsivo"), p.carattere.italic}});
    o.insert(QStringLiteral("testo"), QJsonArray::fromStringList(p.righeTesto));
    // The barcode height is written only together with a non-empty barcode field. A project
    // without a barcode therefore reads back with the struct's default height.
    if (!p.campoCodiceBarre.isEmpty())
        o.insert(QStringLiteral("codice_a_barre"), QJsonObject{{QStringLiteral("campo"), p.campoCodiceBarre},
                                                               {QStringLiteral("altezza"), p.altezzaCodiceBarre}});
    if (!p.campoImmagine.isEmpty())
        o.insert(QStringLiteral("immagine"), QJsonObject{{QStringLiteral("campo"), p.campoImmagine}});
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

std::optional<LabelProject> labelProjectFromJson(const QByteArray& json, QString* reason)
{
    // Sets the reason only when the caller passed a pointer for it.
    const auto fail = [&](const QString& why) -> std::optional<LabelProject> {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return fail(QStringLiteral("il file non è un progetto di etichette"));
    const QJsonObject o = doc.object();
    if (o.value(QStringLiteral("formato")).toString() != QLatin1String("quarvello-etichette"))
        return fail(QStringLiteral("il file non è un progetto di etichette"));
    // A missing version reads as 0 and is accepted; only a number above 1 is refused.
    if (o.value(QStringLiteral("versione")).toInt() > 1)
        return fail(QStringLiteral("il progetto è di una versione più recente del programma"));

    LabelProject p;
    p.titolo = o.value(QStringLiteral("titolo")).toString();
    if (!readSize(o.value(QStringLiteral("pagina")), &p.pagina) || !readSize(o.value(QStringLiteral("etichetta")), &p.etichetta))
        return fail(QStringLiteral("mancano le misure della pagina o dell'etichetta"));
    if (!o.value(QStringLiteral("righe")).isDouble() || !o.value(QStringLiteral("colonne")).isDouble())
        return fail(QStringLiteral("mancano le righe o le colonne"));
    // QJsonValue::toInt gives 0 for a number that is not whole, such as 2,5, and checkLabelProject
    // then refuses the zero.
    p.righe = o.value(QStringLiteral("righe")).toInt();
    p.colonne = o.value(QStringLiteral("colonne")).toInt();
    const QJsonObject margini = o.value(QStringLiteral("margini")).toObject();
    // Missing margins and gaps read as 0. The inset and the font's name and size fall back to the
    // LabelProject defaults.
    p.margineSopra = margini.value(QStringLiteral("sopra")).toDouble(0);
    p.margineSinistro = margini.value(QStringLiteral("sinistra")).toDouble(0);
    const QJsonObject spazi = o.value(QStringLiteral("spazi")).toObject();
    p.spazioOrizzontale = spazi.value(QStringLiteral("orizzontale")).toDouble(0);
    p.spazioVerticale = spazi.value(QStringLiteral("verticale")).toDouble(0);
    p.rientro = o.value(QStringLiteral("rientro")).toDouble(p.rientro);
    const QJsonObject font = o.value(QStringLiteral("carattere")).toObject();
    p.carattere.name = font.value(QStringLiteral("nome")).toString(p.carattere.name);
    p.carattere.points = font.value(QStringLiteral("punti")).toDouble(p.carattere.points);
    p.carattere.bold = font.value(QStringLiteral("grassetto")).toBool(false);
    p.carattere.italic = font.value(QStringLiteral("corsivo")).toBool(false);
    const QJsonValue testo = o.value(QStringLiteral("testo"));
    if (!testo.isArray())
        return fail(QStringLiteral("mancano le righe di testo"));
    // Entries that are not strings become empty lines.
    for (const QJsonValue& line : testo.toArray())
        p.righeTesto << line.toString();
    // A missing barcode or picture object gives an empty field, which means none.
    const QJsonObject barcode = o.value(QStringLiteral("codice_a_barre")).toObject();
    p.campoCodiceBarre = barcode.value(QStringLiteral("campo")).toString();
    p.altezzaCodiceBarre = barcode.value(QStringLiteral("altezza")).toDouble(p.altezzaCodiceBarre);
    p.campoImmagine = o.value(QStringLiteral("immagine")).toObject().value(QStringLiteral("campo")).toString();

    // A project that parses but cannot print is refused here with the checker's message, so no
    // caller ever receives one.
    const QString problem = checkLabelProject(p);
    if (!problem.isEmpty())
        return fail(problem);
    return p;
}

namespace {

// A length as the messages write it: "210", "70,5".
QString mmText(double v)
{
    // One decimal with a comma, and a ",0" dropped: 70.5 gives "70,5", 210 gives "210", 296.54
    // gives "296,5".
    QString t = QString::number(v, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
    if (t.endsWith(QStringLiteral(",0")))
        t.chop(2);
    return t;
}

// What is wrong with one length of the project, named as the designer names it: not a number,
// negative (or zero where it must be positive), or beyond the length it must fit in (`within`, named by `withinName`). Checked
// one by one before any sum, so that a huge value never reaches a message as a figure.
QString lengthProblem(double v, const QString& name, bool positive, double within, const QString& withinName)
{
    // NaN is tested explicitly because every comparison with it is false. An infinite value is
    // caught by `v > within`.
    if (std::isnan(v) || (positive ? v <= 0 : v < 0))
        return name + (positive ? QStringLiteral(" deve essere maggiore di zero") : QStringLiteral(" non può essere negativo"));
    if (v > within)
        return name + QStringLiteral(" supera ") + withinName + QStringLiteral(" (") + mmText(within) + QStringLiteral(" mm)");
    return {};
}

} // namespace

// The checks run in a fixed order and the first failure is the message: page sizes, then each
// single length, then counts, then sums. Because each length is bounded by a page side of at most
// 1000 mm and the counts are bounded too, the sums at the end stay finite.
QString checkLabelProject(const LabelProject& p)
{
    const double pageW = p.pagina.width(), pageH = p.pagina.height();
    // The negated range test also rejects a NaN page side.
    for (const auto& [v, name] : {std::pair{pageW, "la larghezza della pagina"}, std::pair{pageH, "l'altezza della pagina"}})
        if (!(v >= 1 && v <= 1000))
            return QString::fromUtf8(name) + QStringLiteral(" deve essere tra 1 e 1000 mm");
    const double labelW = p.etichetta.width(), labelH = p.etichetta.height();
    // Each entry pairs a length with the page or label side it must not exceed. Entries are
    // checked in this order.
    const struct {
        double value;
        const char* name;
        bool positive;
        double within;
        const char* withinName;
    } lengths[] = {
        {labelW, "la larghezza dell'etichetta", true, pageW, "quella della pagina"},
        {labelH, "l'altezza dell'etichetta", true, pageH, "quella della pagina"},
        {p.margineSopra, "il margine sopra", false, pageH, "l'altezza della pagina"},
        {p.margineSinistro, "il margine sinistro", false, pageW, "la larghezza della pagina"},
        {p.spazioOrizzontale, "lo spazio tra le colonne", false, pageW, "la larghezza della pagina"},
        {p.spazioVerticale, "lo spazio tra le righe", false, pageH, "l'altezza della pagina"},
        {p.rientro, "il rientro del testo", false, labelW, "la larghezza dell'etichetta"},
        {p.altezzaCodiceBarre, "l'altezza del codice a barre", false, labelH, "quella dell'etichetta"},
    };
    for (const auto& l : lengths) {
        const QString problem =
            lengthProblem(l.value, QString::fromUtf8(l.name), l.positive, l.within, QString::fromUtf8(l.withinName));
        if (!problem.isEmpty())
            return problem;
    }
    // Runs after the lengths, so a bad size is reported before a bad count.
    if (p.righe < 1 || p.colonne < 1 || p.righe > 100 || p.colonne > 50)
        return QStringLiteral("righe e colonne devono essere tra 1 e 100 (colonne fino a 50)");
    // Absorbs floating-point rounding in the sums. For the customer preset, 0 + 3 x 70 + 2 x 0 =
    // 210 is accepted against 210,01.
    constexpr double kTolerance = 0.01;
    const double width = p.margineSinistro + p.colonne * p.etichetta.width() + (p.colonne - 1) * p.spazioOrizzontale;
    if (width > p.pagina.width() + kTolerance)
        return QStringLiteral("le colonne non entrano nella larghezza della pagina (%1 mm su %2)")
            .arg(mmText(width), mmText(p.pagina.width()));
    const double height = p.margineSopra + p.righe * p.etichetta.height() + (p.righe - 1) * p.spazioVerticale;
    if (height > p.pagina.height() + kTolerance)
        return QStringLiteral("le righe non entrano nell'altezza della pagina (%1 mm su %2)")
            .arg(mmText(height), mmText(p.pagina.height()));
    // The negated test also rejects a NaN size; the accepted range is above 0 up to 200 points.
    if (!(p.carattere.points > 0) || p.carattere.points > 200)
        return QStringLiteral("la dimensione del carattere non è valida");
    return {};
}

LoadedLabelProject loadLabelProject(LabelKind kind, const QString& userPath, const QString& shippedPath)
{
    // Assumes `reason` is non-null; both calls below pass a local string.
    const auto readFile = [](const QString& path, QString* reason) -> std::optional<LabelProject> {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            *reason = QStringLiteral("il file non si può leggere (%1)").arg(f.errorString());
            return std::nullopt;
        }
        return labelProjectFromJson(f.readAll(), reason);
    };

    LoadedLabelProject out;
    // A user path that does not exist is passed over without any warning.
    if (!userPath.isEmpty() && QFileInfo::exists(userPath)) {
        QString reason;
        if (auto p = readFile(userPath, &reason)) {
            out.project = *p;
            out.path = userPath;
            return out;
        }
        // Loading goes on with the shipped file; the warning is kept whatever comes next.
        out.warning = QStringLiteral("Il progetto di etichette %1 non è utilizzabile: %2.\n"
                                     "Si usa il progetto predefinito; il file non è stato modificato.")
                          .arg(QDir::toNativeSeparators(userPath), reason);
    }
    // The shipped file's failure reason is discarded, so a bad shipped file falls silently to the
    // built-in project, whose path stays empty.
    QString ignored;
    if (!shippedPath.isEmpty()) {
        if (auto p = readFile(shippedPath, &ignored)) {
            out.project = *p;
            out.path = shippedPath;
            return out;
        }
    }
    out.project = defaultLabelProject(kind);
    return out;
}

QString saveLabelProject(const LabelProject& project, const QString& path)
{
    // Checking before touching the disk means an unprintable project is never written.
    const QString problem = checkLabelProject(project);
    const auto fail = [&](const QString& cause) {
        return QStringLiteral("Impossibile salvare il progetto di etichette: %1.\n%2").arg(cause, QDir::toNativeSeparators(path));
    };
    if (!problem.isEmpty())
        return fail(problem);
    const QFileInfo info(path);
    if (!QFileInfo(info.absolutePath()).isDir())
        return fail(QStringLiteral("la cartella non esiste"));
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so the old
    // file stays whole on any failure.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        // The cause is worked out only after open fails, by probing the folder.
        if (!QFileInfo(info.absolutePath()).isWritable())
            return fail(QStringLiteral("la cartella è in sola lettura"));
        return fail(f.errorString());
    }
    const QByteArray json = labelProjectToJson(project);
    if (f.write(json) != json.size() || !f.commit()) {
        const QStorageInfo disk(info.absolutePath());
        // A volume with less free space than the text plus 4096 bytes is reported as full;
        // otherwise QSaveFile's own error is shown.
        if (disk.isValid() && disk.bytesAvailable() < json.size() + 4096)
            return fail(QStringLiteral("il disco è pieno"));
        return fail(f.errorString());
    }
    return {};
}

// ---- positions and values ----

LabelSlot labelSlot(const LabelProject& p, qint64 index)
{
    // The clamps keep the division and modulo defined even for a project with zero rows or
    // columns.
    const qint64 perPage = std::max(1, p.perPagina());
    const int columns = std::max(1, p.colonne);
    LabelSlot s;
    s.page = int(index / perPage);
    const int within = int(index % perPage);
    s.row = within / columns;
    s.column = within % columns;
    // Worked example on the customer preset with index 25: 24 labels per page gives page 1 and
    // position 1, so row 0, column 1, at x = 0 + 1 x (70 + 0) = 70 and y = 0,5.
    s.rect = QRectF(p.margineSinistro + s.column * (p.etichetta.width() + p.spazioOrizzontale),
                    p.margineSopra + s.row * (p.etichetta.height() + p.spazioVerticale),
                    p.etichetta.width(), p.etichetta.height());
    return s;
}

QStringList labelPlaceholders(const QString& line)
{
    QStringList out;
    auto it = placeholderPattern().globalMatch(line);
    while (it.hasNext())
        out << it.next().captured(1).toUpper();
    return out;
}

QStringList labelFields(const LabelProject& p)
{
    QStringList out;
    for (const QString& line : p.righeTesto)
        out << labelPlaceholders(line);
    // Barcode and picture fields are trimmed and upper-cased like placeholders. removeDuplicates
    // keeps the first occurrence, in order.
    if (!p.campoCodiceBarre.trimmed().isEmpty())
        out << p.campoCodiceBarre.trimmed().toUpper();
    if (!p.campoImmagine.trimmed().isEmpty())
        out << p.campoImmagine.trimmed().toUpper();
    out.removeDuplicates();
    return out;
}

QString substituteLabelLine(const QString& line, const LabelValues& values)
{
    QString out;
    qsizetype last = 0;
    auto it = placeholderPattern().globalMatch(line);
    while (it.hasNext()) {
        const auto m = it.next();
        // Copies the literal text between the previous match and this one.
        out += QStringView(line).mid(last, m.capturedStart() - last);
        const auto v = values.constFind(m.captured(1).toUpper());
        if (v == values.constEnd())
            out += m.captured(0);   // not a field of the table: shown as written
        else
            out += valueText(*v);   // a NULL or a picture prints empty
        last = m.capturedEnd();
    }
    // The tail after the last match, or the whole line when there is no placeholder.
    out += QStringView(line).mid(last);
    return out;
}

QStringList labelLines(const LabelProject& p, const LabelValues& values)
{
    QStringList out;
    for (const QString& line : p.righeTesto) {
        QString text = substituteLabelLine(line, values);
        // Only known fields with blank text count as empty. An unknown name stays "{NAME}" and
        // never triggers the squeeze.
        bool someEmpty = false;
        for (const QString& f : labelPlaceholders(line)) {
            const auto v = values.constFind(f);
            someEmpty = someEmpty || (v != values.constEnd() && valueText(*v).trimmed().isEmpty());
        }
        // Where a placeholder came out empty, the blanks around it shrink to one
        // ("{CAP} {CITTA} {PROV}" without a town).
        if (someEmpty) {
            static const QRegularExpression blanks(QStringLiteral(" {2,}"));
            text.replace(blanks, QStringLiteral(" "));
        }
        // A line of blanks becomes empty; any other line is trimmed.
        text = text.simplified().isEmpty() ? QString() : text.trimmed();
        // True for a line with at least one placeholder and nothing but blanks besides.
        // "{RAG_SOC}" with no company is dropped, while "Prezzo: {PREZZO_VENDITA}" with no price
        // still prints "Prezzo:". A line written empty on purpose is kept.
        const bool onlyFields = QString(line).remove(placeholderPattern()).trimmed().isEmpty()
                                && !labelPlaceholders(line).isEmpty();
        if (text.isEmpty() && onlyFields)
            continue;
        out << text;
    }
    return out;
}

void drawLabel(DrawingSurface& surface, const LabelProject& p, const QRectF& rect, const LabelValues& values)
{
    // Caps the inset at a third of the shorter side, so the inner area keeps a positive size. A 70
    // x 37 label with a 5 mm inset gets min(5; 12,3) = 5 and an inner area of 60 x 27.
    const double inset = std::min(p.rientro, std::min(rect.width(), rect.height()) / 3);
    QRectF inner = rect.adjusted(inset, inset, -inset, -inset);

    if (!p.campoImmagine.isEmpty()) {
        const QVariant v = values.value(p.campoImmagine.toUpper());
        if (v.typeId() == QMetaType::QByteArray && !v.toByteArray().isEmpty()) {
            const QImage image = QImage::fromData(v.toByteArray());
            if (!image.isNull()) {
                // The picture keeps its proportions inside a square at the label's right.
                const double side = std::min(inner.height(), inner.width() / 3);
                QSizeF size(image.width(), image.height());
                size.scale(side, side, Qt::KeepAspectRatio);
                surface.picture(image, inner.right() - size.width(), inner.top(), size.width(), size.height());
                // The text loses the whole square plus 1 mm, even when the scaled picture is
                // narrower than the square.
                inner.setRight(inner.right() - side - 1);
            }
        }
    }

    if (!p.campoCodiceBarre.isEmpty() && p.altezzaCodiceBarre > 0) {
        const QString code = valueText(values.value(p.campoCodiceBarre.toUpper())).trimmed();
        // When no bars are produced, for example for an empty value, nothing is drawn and the text
        // keeps the bottom space.
        if (const auto bars = code128Bars(code)) {
            // The bars take at most half of the inner height.
            const double height = std::min(p.altezzaCodiceBarre, inner.height() / 2);
            // Modules of at most 0,5 mm, so that a short code stays a readable size.
            const double module = std::min(inner.width() / bars->size.width(), 0.5);
            const double top = inner.bottom() - height;
            for (const QRectF& bar : bars->bars)
                surface.fillRectangle(inner.left() + bar.left() * module, top,
                                      inner.left() + bar.right() * module, top + height);
            // The text stops 1 mm above the bars.
            inner.setBottom(top - 1);
        }
    }

    surface.setFont(p.carattere);
    const double lineHeight = surface.textHeight();
    double y = inner.top();
    for (const QString& line : labelLines(p, values)) {
        // Stops at the first line that overflows; the 0,01 mm tolerance lets an exact fit through.
        if (y + lineHeight > inner.bottom() + 0.01)
            break;   // what does not fit in the label's height is left out
        surface.textAt(inner.left(), y, fitted(surface, line, inner.width()));
        y += lineHeight;
    }
}

// ---- reading the records ----

LabelSource::LabelSource(Database& db, const QString& table, const QStringList& fields)
    : m_db(db)
{
    // An unknown table leaves every list empty and the statement null, so next() returns false at
    // once.
    const QString real = db.tableName(table);
    if (real.isEmpty()) {
        m_error = QStringLiteral("L'archivio %1 non esiste.").arg(table);
        return;
    }
    m_columns = db.columns(real);
    // The order of `fields` is kept, and matching is case-insensitive. Names that are not columns
    // are dropped, and the table's own spelling is stored, so only real column names ever reach
    // the SQL.
    for (const QString& f : fields) {
        for (const QString& c : m_columns) {
            if (c.compare(f, Qt::CaseInsensitive) != 0)
                continue;
            const QString type = db.columnType(real, c).toUpper();
            Kind kind = Kind::Text;
            // The order of the tests matters: "BOOLINT" is tested before "INT", and BLOB before
            // the numeric types. Any type not matched is read as text.
            if (type.startsWith(QLatin1String("BOOLINT")))
                kind = Kind::YesNo;
            else if (type.startsWith(QLatin1String("DATE")))
                kind = Kind::Date;
            else if (type.contains(QLatin1String("BLOB")))
                kind = Kind::Picture;
            else if (type.startsWith(QLatin1String("INT")) || type.startsWith(QLatin1String("LONG ")) || type == QLatin1String("LONG"))
                kind = Kind::Integer;
            else if (type.startsWith(QLatin1String("REAL")) || type.startsWith(QLatin1String("DOUBLE")) || type.startsWith(QLatin1String("FLOAT")))
                kind = Kind::Number;
            m_fields << c;
            m_kinds << kind;
            break;
        }
    }
    // The count is taken before the select, and it becomes the total that drawLabels reports in
    // its progress.
    const QVariant n = db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + Database::quoteName(real));
    if (!n.isValid()) {
        m_error = db.failureMessage(QStringLiteral("impossibile leggere l'archivio"));
        return;
    }
    m_count = n.toLongLong();
    QStringList select;
    for (const QString& f : m_fields)
        select << Database::quoteName(f);
    // With no matching field, the select of NULL still returns one row per record, so each record
    // gives a label with empty values.
    if (select.isEmpty())
        select << QStringLiteral("NULL");
    m_stmt = std::make_unique<Statement>(db.handle(), QStringLiteral("SELECT ") + select.join(QStringLiteral(", "))
                                                          + QStringLiteral(" FROM ") + Database::quoteName(real)
                                                          + QStringLiteral(" ORDER BY rowid"));
    if (!m_stmt->ok())
        m_error = sqlFailureMessage(QStringLiteral("impossibile leggere l'archivio"), m_stmt->errorCode(), m_stmt->error());
}

LabelSource::~LabelSource() = default;

bool LabelSource::next(LabelValues& values)
{
    // Once an error is set, every later call returns false.
    if (!m_stmt || !m_error.isEmpty())
        return false;
    // step() returns false both at the end and on a failure; failed() tells the two apart.
    if (!m_stmt->step()) {
        if (m_stmt->failed())
            m_error = sqlFailureMessage(QStringLiteral("impossibile leggere l'archivio"), m_stmt->errorCode(), m_stmt->error());
        return false;
    }
    // Cleared for each record so that no value from the previous record survives.
    values.clear();
    for (int i = 0; i < m_fields.size(); ++i) {
        const QString key = m_fields[i].toUpper();
        if (m_stmt->isNull(i)) {
            // An invalid QVariant, which valueText prints as empty.
            values.insert(key, QVariant());
            continue;
        }
        switch (m_kinds[i]) {
        case Kind::YesNo:
            values.insert(key, m_stmt->int64(i) != 0 ? QStringLiteral("Sì") : QStringLiteral("No"));
            break;
        case Kind::Date: {
            const QString text = m_stmt->text(i);
            // Only the first ten characters are parsed as yyyy-MM-dd. Text that does not parse is
            // kept as stored.
            const QDate d = QDate::fromString(text.left(10), Qt::ISODate);
            values.insert(key, d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : text);
            break;
        }
        case Kind::Picture: {
            const QVariant v = m_stmt->value(i);
            // A non-blob value in a picture column becomes an empty byte array, so it is neither
            // drawn nor printed.
            values.insert(key, v.typeId() == QMetaType::QByteArray ? v : QVariant(QByteArray()));
            break;
        }
        case Kind::Integer:
            values.insert(key, QString::number(m_stmt->int64(i)));
            break;
        case Kind::Number:
            // The stored text with its point turned into a comma: "12.5" gives "12,5".
            values.insert(key, m_stmt->text(i).replace(QLatin1Char('.'), QLatin1Char(',')));
            break;
        case Kind::Text: {
            QString t = m_stmt->text(i);
            // Only trailing blanks are removed; leading ones are kept.
            while (t.endsWith(QLatin1Char(' ')))
                t.chop(1);   // codes and names are stored padded with blanks
            values.insert(key, t);
            break;
        }
        }
    }
    return true;
}

QStringList labelColumns(Database& db, const QString& table)
{
    const QString real = db.tableName(table);
    return real.isEmpty() ? QStringList() : db.columns(real);
}

QStringList labelPictureColumns(Database& db, const QString& table)
{
    const QString real = db.tableName(table);
    QStringList out;
    for (const QString& c : labelColumns(db, table))
        if (db.columnType(real, c).toUpper().contains(QLatin1String("BLOB")))
            out << c;
    return out;
}

QList<LabelValues> readLabelSamples(Database& db, const QString& table, int count, QString* error)
{
    QList<LabelValues> out;
    // Reads every column of the table, so that a designer's samples can show any field.
    LabelSource source(db, table, labelColumns(db, table));
    LabelValues values;
    // Stops after `count` records, at the end of the table, or on the first error.
    while (out.size() < count && source.next(values))
        out << values;
    if (error)
        *error = source.error();
    return out;
}

void drawLabelSheetPreview(DrawingSurface& surface, const LabelProject& project, const QList<LabelValues>& samples)
{
    const double pen = surface.lineWidth();
    // The outlines are drawn at 0,1 mm and the caller's pen width is restored afterwards.
    surface.setLineWidth(0.1);
    for (int i = 0; i < project.perPagina(); ++i) {
        const QRectF r = labelSlot(project, i).rect;
        surface.rectangle(r.left(), r.top(), r.right(), r.bottom());
        // Samples fill the first slots in order; the slots beyond them show only their outline.
        if (i < samples.size())
            drawLabel(surface, project, r, samples[i]);
    }
    surface.setLineWidth(pen);
    surface.endDocument();
}

// ---- runs ----

LabelRun drawLabels(DrawingSurface& surface, const LabelProject& project, LabelSource& source, const LabelProgress& progress)
{
    // Default outcome Done.
    LabelRun run;
    if (!source.ok()) {
        run.outcome = LabelRun::Outcome::Failed;
        run.error = source.error();
        return run;
    }
    const qint64 total = source.count();
    LabelValues values;
    qint64 index = 0;
    int page = 0;
    // The first page is taken to be open already; a new page is started only when the slot's page
    // changes.
    while (source.next(values)) {
        const LabelSlot slot = labelSlot(project, index);
        if (slot.page != page) {
            surface.newPage();
            page = slot.page;
        }
        drawLabel(surface, project, slot.rect, values);
        ++index;
        // Progress once a page (and at the end), so that a long run stays cheap to watch.
        if (progress && (index % std::max(1, project.perPagina()) == 0 || index == total)
            && !progress(index, std::max(total, index))) {
            run.outcome = LabelRun::Outcome::Stopped;
            // A stopped run returns without ending the document.
            run.labels = index;
            return run;
        }
    }
    run.labels = index;
    // Checked after the loop because next() returns false both at the end and on an error.
    if (!source.ok()) {
        run.outcome = LabelRun::Outcome::Failed;
        run.error = source.error();
        return run;
    }
    // An empty run leaves the document unended.
    if (index == 0) {
        run.outcome = LabelRun::Outcome::Empty;
        return run;
    }
    surface.endDocument();
    return run;
}

LabelRun writeLabelsPdf(Database& db, const LabelProject& project, const QString& table, const QString& fileName,
                        const LabelProgress& progress)
{
    LabelRun run;
    // Checked before any reading, so a bad project never opens the table or a file.
    if (const QString problem = checkLabelProject(project); !problem.isEmpty()) {
        run.outcome = LabelRun::Outcome::Failed;
        run.error = QStringLiteral("Impossibile salvare il file PDF: %1.\n%2").arg(problem, QDir::toNativeSeparators(fileName));
        return run;
    }
    LabelSource source(db, table, labelFields(project));
    if (!source.ok()) {
        run.outcome = LabelRun::Outcome::Failed;
        run.error = source.error();
        return run;
    }
    // An empty table returns before writePdfFile is called.
    if (source.count() == 0) {
        run.outcome = LabelRun::Outcome::Empty;
        return run;
    }
    // The sheets go to a temporary file beside the target, which takes its place only at the end:
    // a stopped or failed run leaves the folder as it was.
    const QString error = writePdfFile(fileName, [&](QIODevice& out) {
        const QSizeF mm = project.pagina;
        // A wider page is passed in its portrait size, transposed, with landscape orientation.
        const bool landscape = mm.width() > mm.height();
        PdfSurface pdf(out, QFileInfo(fileName).completeBaseName(),
                       QPageSize(landscape ? mm.transposed() : mm, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        run = drawLabels(pdf, project, source, progress);
        // Ends the PDF whatever the outcome, so a Stopped or Failed run is closed before it is
        // abandoned.
        pdf.endDocument();
        if (run.outcome != LabelRun::Outcome::Done)
            return PdfWrite::Abandoned;
        return pdf.failed() ? PdfWrite::Failed : PdfWrite::Written;
    });
    // A non-empty message from writePdfFile overrides the run's outcome with Failed.
    if (!error.isEmpty()) {
        run.outcome = LabelRun::Outcome::Failed;
        run.error = error;
    }
    return run;
}

} // namespace qv
