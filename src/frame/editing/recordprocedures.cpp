#include "frame/editing/recordprocedures.h"

#include "frame/editing/editmessages.h"
#include "frame/editing/operation.h"
#include "platform/database.h"
#include "platform/recordset.h"

namespace qv {

namespace {

RecordProc pick(Flavour f, RecordProc procedure, RecordProc motore)
{
    return f == Flavour::Motore ? motore : procedure;
}

bool positionOnRowId(RecordSet& ds, qint64 rowId)
{
    for (int i = 0; i < ds.recordCount(); ++i) {
        ds.setPosition(i);
        if (ds.currentRowId() == rowId)
            return true;
    }
    return false;
}

// After a rolled-back save: the data source is read again and the record is pending again,
// with the values it held (the window writes its controls into it at the next save anyway).
void restorePending(RecordSet& ds, RecordSet::EditMode mode, qint64 rowId, const QVariantList& values)
{
    const QStringList fields = ds.fields();
    ds.requery();
    if (mode == RecordSet::EditMode::AddNew) {
        ds.addNew();
    } else {
        positionOnRowId(ds, rowId);
        ds.edit();
    }
    for (int i = 0; i < fields.size() && i < values.size(); ++i)
        if (!values.at(i).isNull())
            ds.setValue(fields.at(i), values.at(i));
}

} // namespace

ButtonStates activationStates(const RecordSet& ds)
{
    return buttonStates(ds.isEmpty() ? RecordProc::AttivazioneVuota : RecordProc::Attivazione);
}

ProcResult nuovoRecord(RecordSet& ds, QObject* window, Flavour f)
{
    ProcResult r;
    if (ds.editMode() != RecordSet::EditMode::None)
        ds.cancelUpdate();
    if (!ds.addNew()) {
        r.ok = false;
        r.error = ds.lastError();
        return r;
    }
    r.states = buttonStates(pick(f, RecordProc::NuovoRecord, RecordProc::MotoreNuovo));
    iniziaOperazione(window);
    return r;
}

ProcResult modificaRecord(RecordSet& ds, QObject* window, Flavour f)
{
    ProcResult r;
    if (ds.editMode() == RecordSet::EditMode::None && (ds.isEmpty() || ds.bof() || ds.eof() || !ds.edit())) {
        r.ok = false;
        r.error = ds.lastError();
        return r;
    }
    r.states = buttonStates(pick(f, RecordProc::ModificaRecord, RecordProc::MotoreModifica));
    iniziaOperazione(window);
    return r;
}

ProcResult salvaRecord(RecordSet& ds, QObject* window, Flavour f, const ExtraWrites& extra)
{
    ProcResult r;
    Database* db = ds.database();
    if (!db || ds.editMode() == RecordSet::EditMode::None) {
        r.ok = false;
        r.error = db ? QStringLiteral("Il record non è in modifica") : QStringLiteral("Nessun archivio aperto");
        return r;
    }
    const RecordSet::EditMode mode = ds.editMode();
    const qint64 rowId = ds.currentRowId();
    QVariantList values;
    for (const QString& field : ds.fields())
        values << ds.value(field);

    bool ok = false;
    bool pendingLost = false;
    {
        Transaction t(*db);
        ok = t.ok();
        if (!ok)
            r.error = db->lastError();
        if (ok && !ds.update()) {
            ok = false;
            r.error = ds.lastError();
        }
        if (ok && extra && !extra(*db, &r.error))
            ok = false;
        if (ok && !t.commit()) {
            ok = false;
            r.error = db->lastError();
            if (db->inTransaction())
                db->rollback();
        }
        // update() keeps the record pending when it fails itself; when a later step failed
        // the record was written and is now rolled back, so it must become pending again.
        pendingLost = !ok && ds.editMode() == RecordSet::EditMode::None;
    }
    if (!ok) {
        if (pendingLost)
            restorePending(ds, mode, rowId, values);
        r.ok = false;
        return r;
    }
    terminaOperazione(window);
    ds.refresh();
    r.states = buttonStatesAfter(pick(f, RecordProc::SalvaRecord, RecordProc::MotoreSalva), ds.isEmpty());
    return r;
}

ProcResult annullaModifica(RecordSet& ds, QObject* window, Flavour f)
{
    ProcResult r;
    if (ds.editMode() != RecordSet::EditMode::None)
        ds.cancelUpdate();
    terminaOperazione(window);
    r.states = buttonStatesAfter(pick(f, RecordProc::AnnullaModifica, RecordProc::MotoreAnnulla), ds.isEmpty());
    return r;
}

Question confermaCancellazione(const QString& table, const QString& id)
{
    Question q;
    q.text = deleteQuestionText(recordWords(table).noun, id.trimmed());
    q.defaultAnswer = MsgAnswer::No;
    return q;
}

Question confermaCancellazione(const RecordSet& ds)
{
    const RecordWords words = recordWords(ds.tableName());
    const bool current = !ds.bof() && !ds.eof();
    const QString id = current && !words.idField.isEmpty() && ds.hasField(words.idField) ? ds.text(words.idField) : QString();
    return confermaCancellazione(ds.tableName(), id);
}

DeleteResult eliminaRecord(RecordSet& ds, const EditedTable& edited)
{
    DeleteResult r;
    Database* db = ds.database();
    const qint64 rowId = ds.currentRowId();
    if (!db || rowId < 0) {
        r.outcome = DeleteOutcome::Failed;
        r.error = QStringLiteral("Nessun record corrente");
        return r;
    }
    // The cascade follows the record's own code; without one it cannot know what to take.
    QString code;
    if (!edited.cascade.isEmpty()) {
        if (!ds.hasField(edited.codeField)) {
            r.outcome = DeleteOutcome::Failed;
            r.error = QStringLiteral("Il record non ha il campo %1").arg(edited.codeField);
            return r;
        }
        code = ds.text(edited.codeField);
    }
    const QStringList& cascade = edited.cascade;

    bool ok = false;
    {
        Transaction t(*db);
        ok = t.ok();
        if (!ok)
            r.error = db->lastError();
        if (ok && !ds.remove()) {
            ok = false;
            r.error = ds.lastError();
        }
        for (const QString& table : cascade) {
            if (!ok)
                break;
            ok = db->exec(QStringLiteral("DELETE FROM %1 WHERE TRIM(%2) = TRIM(?) COLLATE NOCASE")
                              .arg(Database::quoteName(table), Database::quoteName(edited.codeField)),
                          {code});
            if (!ok)
                r.error = db->lastError();
        }
        if (ok && !t.commit()) {
            ok = false;
            r.error = db->lastError();
            if (db->inTransaction())
                db->rollback();
        }
    }
    if (!ok) {
        ds.requery();
        positionOnRowId(ds, rowId);
        r.outcome = DeleteOutcome::Failed;
        return r;
    }
    // The following record is current; past the end, the last one.
    if (ds.eof() && ds.recordCount() > 0)
        ds.moveLast();
    r.outcome = DeleteOutcome::Deleted;
    return r;
}

} // namespace qv
