/*
 * Provides fixed Italian word lists (towns, names, streets, company words, article kinds, makers,
 * devices, jobs, storage places) and turns numbers, dates and random draws into Italian-style
 * text. Each list is a function-local static, built on first call and returned by reference.
 * Amounts use dots for thousands and a comma for cents. Dates are day counts from 1970-01-01,
 * converted by daysFromCivil and civilFromDays, which isoDate and fiscalCode use to get the year,
 * month and day back. The random helpers draw only from the Rng passed in, so their output follows
 * that stream.
 */
#include "support/italiandata.h"

#include <algorithm>
#include <cctype>

namespace qv::bench {

const std::vector<Town>& towns()
{
    // Each entry holds the town name, a five-digit code, the province abbreviation, the phone
    // prefix read by phone(), and the code that fiscalCode() appends.
    static const std::vector<Town> list = {
        {"Roma", "00185", "RM", "06", "H501"},          {"Milano", "20121", "MI", "02", "F205"},
        {"Napoli", "80133", "NA", "081", "F839"},       {"Torino", "10121", "TO", "011", "L219"},
        {"Bologna", "40121", "BO", "051", "A944"},      {"Firenze", "50122", "FI", "055", "D612"},
        {"Parma", "43121", "PR", "0521", "G337"},       {"Modena", "41121", "MO", "059", "F257"},
        {"Reggio Emilia", "42121", "RE", "0522", "H223"}, {"Piacenza", "29121", "PC", "0523", "G535"},
        {"Verona", "37121", "VR", "045", "L781"},       {"Padova", "35121", "PD", "049", "G224"},
        {"Venezia", "30121", "VE", "041", "L736"},      {"Brescia", "25121", "BS", "030", "B157"},
        {"Bergamo", "24121", "BG", "035", "A794"},      {"Genova", "16121", "GE", "010", "D969"},
        {"Bari", "70121", "BA", "080", "A662"},         {"Palermo", "90133", "PA", "091", "G273"},
        {"Catania", "95121", "CT", "095", "C351"},      {"Pisa", "56121", "PI", "050", "G702"},
        {"Lucca", "55100", "LU", "0583", "E715"},       {"Perugia", "06121", "PG", "075", "G478"},
        {"Ancona", "60121", "AN", "071", "A271"},       {"Pescara", "65121", "PE", "085", "G482"},
        {"Trento", "38122", "TN", "0461", "L378"},      {"Bolzano", "39100", "BZ", "0471", "A952"},
        {"Udine", "33100", "UD", "0432", "L483"},       {"Trieste", "34121", "TS", "040", "L424"},
        {"Cagliari", "09121", "CA", "070", "B354"},     {"Salerno", "84121", "SA", "089", "H703"},
        {"Lecce", "73100", "LE", "0832", "E506"},       {"Ferrara", "44121", "FE", "0532", "D548"},
        {"Ravenna", "48121", "RA", "0544", "H199"},     {"Rimini", "47921", "RN", "0541", "H294"},
        {"Forlì", "47121", "FC", "0543", "D704"},       {"Cremona", "26100", "CR", "0372", "D150"},
        {"Mantova", "46100", "MN", "0376", "E897"},     {"Como", "22100", "CO", "031", "C933"},
        {"Varese", "21100", "VA", "0332", "L682"},      {"Novara", "28100", "NO", "0321", "F952"},
        {"Cuneo", "12100", "CN", "0171", "D205"},       {"Asti", "14100", "AT", "0141", "A479"},
        {"Alessandria", "15121", "AL", "0131", "A182"}, {"Siena", "53100", "SI", "0577", "I726"},
        {"Arezzo", "52100", "AR", "0575", "A390"},      {"Livorno", "57123", "LI", "0586", "E625"},
        {"Vicenza", "36100", "VI", "0444", "L840"},     {"Treviso", "31100", "TV", "0422", "L407"},
        {"Rovigo", "45100", "RO", "0425", "H620"},      {"Messina", "98122", "ME", "090", "F158"},
        {"Reggio Calabria", "89127", "RC", "0965", "H224"}, {"Cosenza", "87100", "CS", "0984", "D086"},
        {"Foggia", "71121", "FG", "0881", "D643"},      {"Taranto", "74123", "TA", "099", "L049"},
        {"Sassari", "07100", "SS", "079", "I452"},      {"Potenza", "85100", "PZ", "0971", "G942"},
        {"Fidenza", "43036", "PR", "0524", "B034"},     {"Salsomaggiore Terme", "43039", "PR", "0524", "H720"},
        {"Sassuolo", "41049", "MO", "0536", "I462"},    {"Carpi", "41012", "MO", "059", "B819"},
        {"Imola", "40026", "BO", "0542", "E289"},       {"Faenza", "48018", "RA", "0546", "D458"},
        {"Cesena", "47521", "FC", "0547", "C573"},      {"Vigevano", "27029", "PV", "0381", "L872"},
        {"Pavia", "27100", "PV", "0382", "G388"},       {"Lodi", "26900", "LO", "0371", "E648"},
        {"Monza", "20900", "MB", "039", "F704"},        {"Legnano", "20025", "MI", "0331", "E514"},
        {"Chioggia", "30015", "VE", "041", "C638"},     {"Bassano del Grappa", "36061", "VI", "0424", "A703"},
        {"Sanremo", "18038", "IM", "0184", "I138"},     {"La Spezia", "19121", "SP", "0187", "E463"},
        {"Pordenone", "33170", "PN", "0434", "G888"},   {"Gorizia", "34170", "GO", "0481", "E098"},
    };
    return list;
}

const std::vector<const char*>& surnames()
{
    // letters() keeps only ASCII letters, so a compound surname such as De Luca becomes DELUCA,
    // and its fiscal-code part is DLC.
    static const std::vector<const char*> list = {
        "Rossi", "Russo", "Ferrari", "Esposito", "Bianchi", "Romano", "Colombo", "Ricci", "Marino", "Greco",
        "Bruno", "Gallo", "Conti", "De Luca", "Mancini", "Costa", "Giordano", "Rizzo", "Lombardi", "Moretti",
        "Barbieri", "Fontana", "Santoro", "Mariani", "Rinaldi", "Caruso", "Ferrara", "Galli", "Martini", "Leone",
        "Longo", "Gentile", "Martinelli", "Vitale", "Lombardo", "Serra", "Coppola", "De Santis", "Marchetti", "Parisi",
        "Villa", "Conte", "Ferraro", "Ferri", "Fabbri", "Bianco", "Marini", "Grasso", "Valentini", "Messina",
        "Sala", "De Angelis", "Gatti", "Pellegrini", "Palumbo", "Sanna", "Farina", "Rizzi", "Monti", "Cattaneo",
        "Morelli", "Amato", "Silvestri", "Mazza", "Testa", "Grassi", "Pellegrino", "Carbone", "Giuliani", "Benedetti",
        "Barone", "Rossetti", "Caputo", "Montanari", "Guerra", "Palmieri", "Bernardi", "Martino", "Fiore", "Ferretti",
        "Bellini", "Basile", "Riva", "Donati", "Piras", "Vitali", "Battaglia", "Sartori", "Neri", "Costantini",
        "Milani", "Pagano", "Ruggiero", "Sorrentino", "D°Amico", "Orlando", "Damico", "Negri", "Zanetti", "Bassi",
    };
    return list;
}

const std::vector<const char*>& maleNames()
{
    // letters() drops accented letters, so Nicolò is read as NICOL. It has only three consonants,
    // so its name part is NCL.
    static const std::vector<const char*> list = {
        "Marco", "Giuseppe", "Giovanni", "Antonio", "Mario", "Luigi", "Francesco", "Alessandro", "Andrea", "Roberto",
        "Stefano", "Paolo", "Luca", "Massimo", "Fabio", "Claudio", "Davide", "Simone", "Matteo", "Lorenzo",
        "Riccardo", "Daniele", "Alberto", "Enrico", "Giorgio", "Sergio", "Franco", "Carlo", "Bruno", "Nicolò",
        "Emanuele", "Federico", "Gabriele", "Pietro", "Vincenzo", "Salvatore", "Domenico", "Michele", "Tommaso", "Filippo",
    };
    return list;
}

const std::vector<const char*>& femaleNames()
{
    // Giulia has just the consonants G and L, so codePart() follows them with its vowels and keeps
    // GLI.
    static const std::vector<const char*> list = {
        "Maria", "Anna", "Giulia", "Francesca", "Laura", "Sara", "Chiara", "Paola", "Elena", "Valentina",
        "Alessandra", "Silvia", "Federica", "Roberta", "Cristina", "Monica", "Barbara", "Elisa", "Giovanna", "Lucia",
        "Rosa", "Teresa", "Angela", "Patrizia", "Daniela", "Simona", "Martina", "Marta", "Irene", "Beatrice",
    };
    return list;
}

const std::vector<const char*>& streets()
{
    static const std::vector<const char*> list = {
        "Via Roma", "Via Garibaldi", "Via Mazzini", "Via Cavour", "Via Verdi", "Via Dante Alighieri",
        "Corso Vittorio Emanuele II", "Via Marconi", "Via Matteotti", "Piazza della Repubblica", "Via XX Settembre",
        "Via Gramsci", "Via Kennedy", "Viale Europa", "Via San Francesco", "Via dei Mille", "Via Manzoni",
        "Via Leopardi", "Via Carducci", "Via Pascoli", "Via Puccini", "Via Fermi", "Via Galilei", "Via Volta",
        "Via IV Novembre", "Via Nazionale", "Via della Libertà", "Borgo San Giovanni", "Strada Provinciale",
        "Via Emilia", "Via Aurelia", "Via Trieste", "Via Trento", "Via Milano", "Via Torino", "Viale Piave",
        "Via Montegrappa", "Via Solferino", "Vicolo del Forno", "Largo Cairoli",
    };
    return list;
}

const std::vector<const char*>& companyWords()
{
    static const std::vector<const char*> list = {
        "Elettroforniture", "Ricambi", "Tecnoservice", "Elettronica", "Distribuzione", "Componenti", "Forniture",
        "Idrotermica", "Climatizzazione", "Informatica", "Telefonia", "Elettrodomestici", "Assistenza", "Impianti",
        "Automazioni", "Sistemi", "Materiale Elettrico", "Commerciale", "Tecnica", "Officina",
    };
    return list;
}

const std::vector<const char*>& companyForms()
{
    static const std::vector<const char*> list = {"S.r.l.", "S.p.A.", "S.n.c.", "S.a.s.", "di", "& C. S.n.c.", "S.r.l.s."};
    return list;
}

const std::vector<ArticleKind>& articleKinds()
{
    // The three-letter prefixes are not unique (GUA, SCH and CAR each appear twice), so a prefix
    // alone does not identify an entry.
    static const std::vector<ArticleKind> list = {
        {"CON", "Condensatore elettrolitico", 15, 450, "Numero"},
        {"RES", "Resistenza", 5, 120, "Numero"},
        {"FUS", "Fusibile rapido", 10, 150, "Numero"},
        {"TRA", "Transistor di potenza", 40, 900, "Numero"},
        {"INT", "Circuito integrato", 80, 2500, "Numero"},
        {"DIS", "Display LCD", 2500, 18000, "Numero"},
        {"SCH", "Scheda elettronica", 3500, 24000, "Numero"},
        {"ALI", "Alimentatore switching", 900, 6500, "Numero"},
        {"TEL", "Telecomando universale", 600, 3500, "Numero"},
        {"CIN", "Cinghia di trasmissione", 300, 2800, "Numero"},
        {"MOT", "Motore", 4500, 32000, "Numero"},
        {"POM", "Pompa di scarico", 1500, 7500, "Numero"},
        {"TER", "Termostato", 700, 4500, "Numero"},
        {"GUA", "Guarnizione oblò", 1200, 6000, "Numero"},
        {"SPA", "Spazzole motore", 400, 2200, "Numero"},
        {"RIS", "Resistenza riscaldante", 1100, 7000, "Numero"},
        {"CAV", "Cavo di collegamento", 150, 1800, "Metri"},
        {"GUA", "Guaina termorestringente", 50, 600, "Metri"},
        {"BAT", "Batteria", 150, 9500, "Numero"},
        {"LAM", "Lampada", 200, 3500, "Numero"},
        {"RIC", "Ricambio plastico", 200, 2500, "Numero"},
        {"VEN", "Ventola di raffreddamento", 500, 3800, "Numero"},
        {"ELE", "Elettrovalvola", 900, 5500, "Numero"},
        {"SEN", "Sensore di temperatura", 450, 3200, "Numero"},
        {"CAR", "Carbone per motore", 250, 1500, "Numero"},
        {"FIL", "Filtro antidisturbo", 600, 4000, "Numero"},
        {"STA", "Stagno per saldatura", 800, 4500, "Kilogrammi"},
        {"TUB", "Tubo di carico", 300, 2200, "Centimetri"},
        {"SCH", "Schermo", 4000, 30000, "Pollici"},
        {"HDD", "Disco rigido", 3500, 15000, "Numero"},
        {"RAM", "Modulo di memoria", 1500, 9000, "Numero"},
        {"TAS", "Tastiera", 800, 5000, "Numero"},
        {"CAR", "Caricabatterie", 500, 3500, "Numero"},
        {"ALT", "Altoparlante", 600, 6000, "Numero"},
        {"MIC", "Microinterruttore", 100, 900, "Numero"},
        {"REL", "Relè", 200, 1800, "Numero"},
        {"TRF", "Trasformatore", 900, 8500, "Numero"},
        {"BOB", "Bobina", 300, 2500, "Numero"},
    };
    return list;
}

const std::vector<const char*>& makers()
{
    static const std::vector<const char*> list = {
        "Elettra", "Vulcania", "Termotec", "Lumina", "Aurora", "Brixia", "Partenope", "Felsina", "Astra", "Orione",
        "Meridiana", "Zefiro", "Taurus", "Sirio", "Gemma", "Nova", "Polaris", "Vega", "Adria", "Etna",
    };
    return list;
}

const std::vector<const char*>& devices()
{
    static const std::vector<const char*> list = {
        "Lavatrice", "Lavastoviglie", "Frigorifero", "Televisore", "Forno", "Asciugatrice", "Condizionatore",
        "Caldaia", "Computer portatile", "Stampante", "Aspirapolvere", "Microonde", "Piano cottura", "Decoder",
        "Impianto stereo", "Scaldabagno", "Macchina da caffè", "Telefono cellulare",
    };
    return list;
}

const std::vector<const char*>& jobs()
{
    static const std::vector<const char*> list = {
        "Diagnosi guasto", "Sostituzione componente", "Pulizia e revisione", "Collaudo finale", "Uscita tecnico",
        "Saldatura su scheda", "Riprogrammazione", "Taratura", "Sostituzione cinghia", "Ricarica gas",
        "Disincrostazione", "Aggiornamento software",
    };
    return list;
}

const std::vector<const char*>& maintenanceJobs()
{
    static const std::vector<const char*> list = {
        "Manutenzione caldaia", "Controllo fumi", "Pulizia filtri condizionatore", "Revisione impianto",
        "Controllo annuale", "Sanificazione", "Verifica impianto elettrico", "Pulizia bruciatore",
    };
    return list;
}

const std::vector<const char*>& locations()
{
    static const std::vector<const char*> list = {"A1", "A2", "A3", "B1", "B2", "B3", "C1", "C2", "Scaffale 4",
                                                  "Scaffale 5", "Magazzino", "Banco", "Cassetto 1", "Cassetto 2"};
    return list;
}

// ---------------------------------------------------------------- texts

namespace {
// Puts a dot before each group of three digits counted from the right. For 1234567, n is 7, so
// dots go before indices 1 and 4, giving 1.234.567; 999 gets none.
std::string grouped(std::uint64_t whole)
{
    std::string digits = std::to_string(whole);
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out.push_back('.');
        out.push_back(digits[i]);
    }
    return out;
}

// Splits the absolute value into whole units and two cent digits: -123456 gives -1.234,56.
// leadingZero decides whether a zero whole part is written, so 5 cents gives 0,05 or ,05.
std::string amount(std::int64_t cents, bool leadingZero)
{
    const bool negative = cents < 0;
    const std::uint64_t a = negative ? std::uint64_t(-cents) : std::uint64_t(cents);
    const std::uint64_t whole = a / 100;
    const int frac = int(a % 100);
    std::string out;
    if (negative)
        out.push_back('-');
    if (whole > 0 || leadingZero)
        out += grouped(whole);
    out.push_back(',');
    out.push_back(char('0' + frac / 10));
    out.push_back(char('0' + frac % 10));
    return out;
}
} // namespace

// Always writes the whole part: 0 gives 0,00.
std::string amountA(std::int64_t cents)
{
    return amount(cents, true);
}

// Leaves out a zero whole part: 0 gives ,00 and -5 gives -,05.
std::string amountB(std::int64_t cents)
{
    return amount(cents, false);
}

std::string number(std::int64_t n)
{
    return std::to_string(n);
}

// Divides, rounding to the nearest value and a tie to the even quotient: 250/100 gives 2, 350/100
// gives 4, 249/100 gives 2. The remainder correction turns q into the floor, so negatives round
// alike: -250/100 gives q=-3, r=50, a tie with odd q, so the result is -2. The correction relies
// on a positive divisor.
std::int64_t divRoundEven(std::int64_t value, std::int64_t divisor)
{
    std::int64_t q = value / divisor;
    std::int64_t r = value % divisor;
    if (r < 0) {
        r += divisor;
        --q;
    }
    if (2 * r > divisor || (2 * r == divisor && (q & 1)))
        ++q;
    return q;
}

// Howard Hinnant's civil-calendar algorithms.
std::int64_t daysFromCivil(int y, int m, int d)
{
    // Years are counted from March, so February with its leap day comes last and January and
    // February belong to the year before. The result counts days from 1970-01-01: (1970,1,1) gives
    // 0 and (1970,3,1) gives 59.
    y -= m <= 2;
    // An era is 400 years, or 146097 days; the -399 makes the division round down for negative
    // years.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // Maps March to 0 through February to 11; (153*month+2)/5 gives the days in the March-based
    // year before that month.
    const unsigned doy = (153 * unsigned(m + (m > 2 ? -3 : 9)) + 2) / 5 + unsigned(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + std::int64_t(doe) - 719468;
}

void civilFromDays(std::int64_t z, int* y, int* m, int* d)
{
    // Reverses daysFromCivil. Day 0 moves to 0000-03-01, then the count is split into the era, the
    // year of the era, the March-based day of the year and the month. January and February add one
    // to the year, so day 59 gives 1970-03-01.
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    // Takes off the leap days of the 4-, 100- and 400-year cycles before dividing by 365, which
    // gives a year of era from 0 to 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    *d = int(doy - (153 * mp + 2) / 5 + 1);
    *m = int(mp < 10 ? mp + 3 : mp - 9);
    *y = int(std::int64_t(yoe) + era * 400 + (*m <= 2));
}

// Writes four year digits and two each for month and day, valid for years 0 to 9999: day 0 gives
// 1970-01-01. Only the first ten bytes of buf are used, so it needs no terminator.
std::string isoDate(std::int64_t days)
{
    int y, m, d;
    civilFromDays(days, &y, &m, &d);
    char buf[16];
    buf[0] = char('0' + y / 1000 % 10);
    buf[1] = char('0' + y / 100 % 10);
    buf[2] = char('0' + y / 10 % 10);
    buf[3] = char('0' + y % 10);
    buf[4] = '-';
    buf[5] = char('0' + m / 10);
    buf[6] = char('0' + m % 10);
    buf[7] = '-';
    buf[8] = char('0' + d / 10);
    buf[9] = char('0' + d % 10);
    return std::string(buf, 10);
}

// Cuts or pads with blanks to exactly `width` bytes: ("Rossi", 8) gives "Rossi   " and ("Bianchi",
// 3) gives "Bia". The width counts bytes, not letters.
std::string padded(std::string s, std::size_t width)
{
    if (s.size() > width)
        s.resize(width);
    s.append(width - s.size(), ' ');
    return s;
}

// Adds leading zeros up to `width` and never cuts: (7, 3) gives 007, while (1234, 2) stays 1234.
std::string zeroPadded(std::int64_t n, int width)
{
    std::string s = std::to_string(n);
    if (int(s.size()) < width)
        s.insert(0, std::size_t(width) - s.size(), '0');
    return s;
}

std::string upper(std::string s)
{
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string lower(std::string s)
{
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

namespace {
// Expects upper case, as letters() produces; Y counts as a consonant.
bool isVowel(char c)
{
    return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U';
}

// The ASCII letters of a name, upper case (accented letters and blanks dropped).
std::string letters(const std::string& s)
{
    std::string out;
    for (char c : s)
        if (std::isalpha(static_cast<unsigned char>(c)))
            out.push_back(char(std::toupper(static_cast<unsigned char>(c))));
    return out;
}

// Builds three letters of a fiscal code from the consonants in order, then the vowels, then X as
// filler, keeping the first three. A name with four or more consonants takes the first, third and
// fourth instead. Francesco (FRNCSC) gives FNC, Rossi gives RSS and Bo gives BOX.
std::string codePart(const std::string& text, bool isName)
{
    const std::string l = letters(text);
    std::string cons, vow;
    for (char c : l)
        (isVowel(c) ? vow : cons).push_back(c);
    if (isName && cons.size() >= 4)
        return {cons[0], cons[2], cons[3]};
    std::string out = cons + vow + "XXX";
    return out.substr(0, 3);
}
} // namespace

std::string fiscalCode(const std::string& surname, const std::string& name, std::int64_t birthDays, bool female,
                       const Town& town)
{
    // Month m picks letter m-1: March gives C and December gives T.
    static const char months[] = "ABCDEHLMPRST";
    int y, m, d;
    civilFromDays(birthDays, &y, &m, &d);
    // Surname part, name part, two-digit year, month letter, day, then the town code: 15
    // characters before the check letter when the town code has four.
    std::string cf = codePart(surname, false) + codePart(name, true);
    // Keeps the last two digits of the year: 1985 gives 85, 2003 gives 03.
    cf += zeroPadded(y % 100, 2);
    cf.push_back(months[m - 1]);
    // The day also carries the sex: a woman born on the 5th gets 45, a man 05.
    cf += zeroPadded(d + (female ? 40 : 0), 2);
    cf += town.cadastral;
    static const int odd[26] = {1, 0, 5, 7, 9, 13, 15, 17, 19, 21, 2, 4, 18, 20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};
    int sum = 0;
    // Characters at even indices (first, third, ...) take their value from odd[], the others count
    // at their plain value. Digits count 0 to 9 and letters A to Z count 0 to 25, so a digit
    // shares its entry with the letter of the same value. The sum modulo 26 picks the final
    // letter.
    for (std::size_t i = 0; i < cf.size(); ++i) {
        const char c = cf[i];
        const int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : c - 'A';
        sum += (i % 2 == 0) ? odd[v] : v;
    }
    cf.push_back(char('A' + sum % 26));
    return cf;
}

// Builds eleven digits: seven random ones, three from the zero-padded draw, then a check digit.
std::string vatNumber(Rng& rng)
{
    std::string p;
    for (int i = 0; i < 7; ++i)
        p.push_back(char('0' + rng.below(10)));
    p += zeroPadded(rng.between(1, 100), 3); // province office
    // Digits at odd indices (second, fourth, ...) are doubled, less 9 when over 9, and all ten are
    // summed. The check digit brings the total to a multiple of 10: a sum of 37 gives 3, a sum of
    // 40 gives 0.
    int sum = 0;
    for (int i = 0; i < 10; ++i) {
        int v = p[std::size_t(i)] - '0';
        if (i % 2 == 1) {
            v *= 2;
            if (v > 9)
                v -= 9;
        }
        sum += v;
    }
    p.push_back(char('0' + (10 - sum % 10) % 10));
    return p;
}

// The digits after the prefix make the number ten digits long: prefix 0521 leaves six and prefix
// 06 leaves eight. The first of those digits is '2' plus below(8), the rest are any digit.
std::string phone(Rng& rng, const Town& town)
{
    const std::size_t digits = 10 - std::string(town.phonePrefix).size();
    std::string n;
    n.push_back(char('2' + rng.below(8)));
    while (n.size() < digits)
        n.push_back(char('0' + rng.below(10)));
    return std::string(town.phonePrefix) + " " + n;
}

std::string mobile(Rng& rng)
{
    // Gives a prefix from this table, a blank and seven random digits, such as 347 1234567.
    static const char* prefixes[] = {"320", "328", "333", "335", "338", "340", "347", "348", "349", "366", "380", "392"};
    std::string n = rng.pick(prefixes);
    n.push_back(' ');
    for (int i = 0; i < 7; ++i)
        n.push_back(char('0' + rng.below(10)));
    return n;
}

// Keeps only the letters, digits and dots of `local`, in lower case, then adds @ and a domain
// picked from the table. Blanks and apostrophes drop out, so "De Luca" becomes deluca and
// "Mario.Rossi" becomes mario.rossi.
std::string emailOf(std::string local, Rng& rng)
{
    static const char* domains[] = {"esempio.it", "posta.it", "mail.it", "rete.it", "officina.it"};
    std::string out;
    for (char c : local) {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '.')
            out.push_back(char(std::tolower(static_cast<unsigned char>(c))));
    }
    return out + "@" + rng.pick(domains);
}

} // namespace qv::bench
