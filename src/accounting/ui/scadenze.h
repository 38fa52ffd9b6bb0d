#pragma once
// The due-dates window "scadenze" ("Scadenze"): a year calendar of twelve month blocks, one
// clickable label per day (the arrays ggen, gfeb, gmar, gapril, gm, ggiugn, gl, gag, gset, got,
// gnov, gdic: "ggen_1" ... "gdic_31"), painted by what falls on each day: green a customer
// instalment, red a supplier invoice, blue a payment already settled. A day carrying several
// shows each as a stripe of its own, side by side, so that none hides another. A click on a day
// lists its dues: the customer documents in "CREDITO" (DBGrid1_scadenze), the supplier invoices
// in "DEBITO" (DBGrid2_scadenze), each with the amount of its instalment. A double-click opens
// the document in its own window: the invoice, receipt or deferred invoice in "fatture", the
// supplier invoice in "acquisti".
//
// The calendar covers any year: the chooser `anno` offers the current year first, then every
// year holding a due date. February has its 29th in leap years.

#include "accounting/duedates.h"
#include "frame/theme.h"
#include "frame/ui/clicklabel.h"
#include "frame/ui/workwindow.h"

#include <QDate>

#include <array>
#include <memory>
#include <optional>

class QGridLayout;
class QLabel;

namespace Ui {
class scadenze;
}

namespace qv {

// One day of the calendar: its number, the stripes of what falls on it, a frame when it is the
// day shown below and an outline when it is today.
class GiornoCalendario : public ClickLabel {
    Q_OBJECT
public:
    explicit GiornoCalendario(int day, QWidget* parent = nullptr);
    int giorno() const { return m_day; }
    std::uint8_t segni() const { return m_marks; }
    void setSegni(std::uint8_t marks);
    void setScelto(bool on);
    void setOggi(bool on);

    // The colours of the marks, in the order their stripes are drawn (left to right).
    static QColor colore(accounting::DueMark mark);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int m_day = 0;
    std::uint8_t m_marks = 0;
    bool m_chosen = false;
    bool m_today = false;
};

class Scadenze : public WorkWindow {
    Q_OBJECT
public:
    explicit Scadenze(QWidget* parent = nullptr);
    ~Scadenze() override;

    int anno() const { return m_year; }
    QDate giornoMostrato() const { return m_day; }
    // Chooses a year offered by `anno` (as the user does in the box).
    void scegliAnno(int year);
    // The day view of a date of the year shown (a click on its label).
    void mostraGiorno(const QDate& date);
    // The label of a day of the year shown; null for a day the year does not have.
    GiornoCalendario* etichetta(const QDate& date) const;
    // Double-clicks on a line of the two grids.
    void apriCredito(int row);
    void apriDebito(int row);

protected:
    void onActivated() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void costruisciCalendario();
    void disponiMesi(int columns);   // the month blocks, `columns` to a row
    void riempiAnni();
    void disponiAnno();       // the day labels of the year: their weekday places and 29 February
    void coloraAnno();        // the marks of the year, read again
    void riempiElenchi();

    std::unique_ptr<Ui::scadenze> ui;
    std::array<std::array<GiornoCalendario*, 31>, 12> m_days{};
    std::array<QLabel*, 12> m_monthNames{};
    std::array<int, 12> m_monthCurrent{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};   // name painted as today's month
    std::array<QWidget*, 12> m_monthBlocks{};
    QGridLayout* m_monthsLayout = nullptr;
    int m_columns = 0;
    int m_year = 0;
    QDate m_day;
    accounting::DayDues m_dues;
    std::optional<ThemeColors> m_tema;   // the colours applied last
    bool m_filling = false;   // the year box is being filled: its changes choose nothing
    bool m_annoVuoto = false; // the year shown holds no due date and no payment
};

} // namespace qv
