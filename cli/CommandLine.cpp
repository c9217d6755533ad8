// Parses the command line and holds the help texts.
#include "cli/CommandLine.h"

#include "common/CodePage.h"
#include "common/TextUtil.h"
#include "export/ExportFileName.h"

namespace sqlc::cli {

namespace {

constexpr const char* kProgram = "sqlcalistir-cli";

// The match is exact, case included. None also stands for "no such command"; parse turns it into a
// UsageError, so it does not reach the code that reads the options.
Subcommand subcommandFor(const std::string& word) {
    if (word == "query") return Subcommand::Query;
    if (word == "script") return Subcommand::Script;
    if (word == "validate") return Subcommand::Validate;
    return Subcommand::None;
}

// The largest number of operands, which for query and validate is also the smallest. parse lowers
// the minimum for script, whose database may be left out.
size_t operandCount(Subcommand subcommand) { return subcommand == Subcommand::Validate ? 1 : 2; }

// The option's name without a value given with "=", so that a value (a
// password typed by mistake, say) is never echoed in a message.
std::string optionName(const std::string& arg) { return arg.substr(0, arg.find('=')); }


// On success exactly one of exportDelimited and exportFormat is set, along with exportFile, so the
// one that holds a value tells which kind of writer is wanted. csv and tsv are tested first and
// return early; other extensions go to exportKindForExtension.
void takeExport(CommandLine& line, const std::string& file) {
    // Reached by "--export=" with nothing after it, or by an empty argument following --export.
    if (file.empty()) throw UsageError(Subcommand::Query, "--export bir dosya adı ister.");
    line.exportFile = file;
    const std::string extension = exports::extensionOf(file);
    if (common::equalsIgnoreCase(extension, "csv")) {
        line.exportDelimited = core::DelimitedFormat::csv;
        return;
    }
    if (common::equalsIgnoreCase(extension, "tsv")) {
        line.exportDelimited = core::DelimitedFormat::tsv;
        return;
    }
    line.exportFormat = core::exportKindForExtension(extension);
    // An empty optional means the extension has no export format. The exception leaves parse, so
    // the half-filled line is never returned.
    if (!line.exportFormat) {
        throw UsageError(Subcommand::Query,
                         "Bilinmeyen dışa aktarma uzantısı: \"" + extension +
                             "\" (.txt, .html, .xml, .xls, .xlsx, .csv veya .tsv olmalı).");
    }
}

// Names are compared exactly, so "CSV" is refused here although an export file's extension may be
// in either case.
OutputFormat formatNamed(const std::string& name) {
    if (name == "table") return OutputFormat::Table;
    if (name == "csv") return OutputFormat::Csv;
    if (name == "tsv") return OutputFormat::Tsv;
    throw UsageError(Subcommand::Query,
                     "Bilinmeyen biçim: \"" + name + "\" (table, csv veya tsv olmalı).");
}

// The value of an option given as "--name VALUE" or "--name=VALUE"; nullopt
// when arg is not that option.
std::optional<std::string> optionValue(const std::vector<std::string>& args, size_t& i,
                                       const std::string& name, Subcommand sub) {
    const std::string& arg = args[i];
    if (arg == name) {
        if (i + 1 >= args.size()) throw UsageError(sub, name + " bir değer ister.");
        // i belongs to the loop in parse; moving it on makes the loop skip the value. The value is
        // taken whatever it looks like, so "--null --quiet" sets the null text to "--quiet" and
        // does not turn quiet on.
        return args[++i];
    }
    // The "=" is part of the match, so "--nullx" is not taken for --null. "--null=" yields an
    // empty string, which still counts as given, and "--null=a=b" yields "a=b".
    if (arg.starts_with(name + "=")) return arg.substr(name.size() + 1);
    return std::nullopt;
}

}  // namespace

std::string subcommandName(Subcommand subcommand) {
    // There is no default case, so a compiler that checks switches can point out a newly added
    // subcommand that has no name here.
    switch (subcommand) {
        case Subcommand::Query:
            return "query";
        case Subcommand::Script:
            return "script";
        case Subcommand::Validate:
            return "validate";
        case Subcommand::None:
            break;
    }
    return {};
}

// Works in two stages: the loop sorts the arguments into options and operands, then the checks
// that need the whole line follow. Errors are raised as UsageError with the subcommand, or None
// while it is not yet known.
CommandLine CommandLine::parse(const std::vector<std::string>& args) {
    CommandLine line;
    if (args.empty())
        throw UsageError(Subcommand::None, "Bir komut gerekli: query, script veya validate.");
    const std::string& first = args[0];
    // Help and version in first place end the parsing at once, and later arguments are not looked
    // at. The subcommand stays None, so "--help query" asks for the program's general help.
    if (first == "--help" || first == "-h") {
        line.help = true;
        return line;
    }
    if (first == "--version") {
        line.version = true;
        return line;
    }
    line.subcommand = subcommandFor(first);
    if (line.subcommand == Subcommand::None) {
        // Only a word that starts with "-" is cut at "=": "--x=abc" is shown as "--x", while a
        // mistyped command is shown in full.
        const std::string shown = first.starts_with("-") ? optionName(first) : first;
        throw UsageError(Subcommand::None, "Bilinmeyen komut: \"" + shown + "\".");
    }
    const Subcommand sub = line.subcommand;
    bool optionsEnded = false;
    // The file name is kept back until the loop is over, so a --help further along still wins over
    // a bad extension. If --export is repeated, the last one counts.
    std::optional<std::string> pendingExport;
    bool formatGiven = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // This test comes before the option tests, so after "--" even "--help" is an operand, and
        // so is a second "--". A lone "-" passes as an operand at any position.
        if (optionsEnded || arg == "-" || !arg.starts_with("-")) {
            line.operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else if (sub == Subcommand::Query && arg == "--export") {
            if (i + 1 >= args.size()) throw UsageError(sub, "--export bir dosya adı ister.");
            pendingExport = args[++i];
        } else if (sub == Subcommand::Query && arg.starts_with("--export=")) {
            pendingExport = arg.substr(std::string("--export=").size());
        } else if (auto name = sub == Subcommand::Query ? optionValue(args, i, "--format", sub)
                                                        : std::nullopt) {
            // An unknown name raises at once, inside the loop, so here a later --help does not
            // help.
            line.format = formatNamed(*name);
            // Kept as a separate flag because Table is the default: line.format alone cannot tell
            // "--format table" from no --format, and the clash with --export depends on that.
            formatGiven = true;
        } else if (auto text = sub == Subcommand::Query ? optionValue(args, i, "--null", sub)
                                                        : std::nullopt) {
            line.nullText = *text;
        } else if (sub == Subcommand::Query && arg == "--no-header") {
            line.header = false;
        } else if (sub == Subcommand::Query && (arg == "--quiet" || arg == "-q")) {
            line.quiet = true;
        } else if (sub == Subcommand::Validate && arg == "--verbose") {
            line.verbose = true;
        } else if (sub == Subcommand::Script && arg == "--continue") {
            line.continueAfterFailure = true;
        } else if (auto charset = optionValue(args, i, "--charset", sub)) {
            // Looked up now so that a wrong name is reported before any connection is tried. The
            // name is stored as typed, not in the form the lookup may return.
            if (!common::Charset::find(*charset))
                throw UsageError(sub, "Bilinmeyen karakter kümesi: \"" + *charset + "\".");
            line.charset = *charset;
        } else if (sub == Subcommand::Query && line.operands.size() == 1) {
            // In the SQL's place: SQL text that starts with a "--" comment
            // (or a "-" of its own) is the SQL, not an unknown option.
            line.operands.push_back(arg);
        } else {
            // Options of another subcommand end here too, such as --quiet with script. For query
            // this is reached when no database or already an SQL text has been read: in "query DB
            // SQL --x" the option is refused, while in "query DB --x" it was taken as the SQL.
            throw UsageError(sub, "Bilinmeyen seçenek: \"" + optionName(arg) + "\".");
        }
    }
    // Returns ahead of the export and operand checks, so "query --help" works with no operands.
    // Errors already raised in the loop take precedence.
    if (line.help) return line;
    if (pendingExport) takeExport(line, *pendingExport);
    // Tested after takeExport, so a bad extension is reported before the conflict. The order in
    // which the two options were typed does not matter.
    if (pendingExport && formatGiven)
        throw UsageError(
            sub, "--format ile --export birlikte verilemez; biçimi dosyanın uzantısı seçer.");
    const size_t wanted = operandCount(sub);
    // A script that creates or connects its own database needs no database.
    const size_t least = sub == Subcommand::Script ? 1 : wanted;
    // query needs two operands, validate one and script one or two. A single operand of script is
    // the file, not the database, so code that reads the operands has to look at their number
    // first.
    if (line.operands.size() < least) throw UsageError(sub, "Eksik argüman.");
    if (line.operands.size() > wanted) throw UsageError(sub, "Fazla argüman.");
    return line;
}

// Builds the text anew on each call from fixed parts. The login and character set paragraphs are
// shared by query and script; validate makes no connection, so it leaves out both and describes
// --charset in its own words.
std::string helpText(Subcommand subcommand) {
    const std::string program = kProgram;
    const std::string login =
        "Kullanıcı ve parola ISC_USER ve ISC_PASSWORD ortam değişkenlerinden alınır\n"
        "(varsayılan kullanıcı SYSDBA); parola komut satırında verilmez.\n";
    const std::string charset =
        "Bağlantının karakter kümesi veritabanından seçilir: varsayılan karakter\n"
        "kümesi NONE olan veritabanına WIN1254, ötekilere UTF8. --charset KÜME (ya da\n"
        "SQLC_CHARSET ortam değişkeni) başka bir Firebird kümesi seçer.\n";
    switch (subcommand) {
        case Subcommand::Query:
            return "Kullanım: " + program +
                   " query VERITABANI SQL [--format table|csv|tsv] [--export DOSYA]\n"
                   "       [--no-header] [--null METIN] [--quiet] [--charset KÜME]\n"
                   "\n"
                   "SQL komutunu VERITABANI üzerinde \"SQL Çalıştır\" düğmesi gibi çalıştırır.\n"
                   "SQL \"-\" ise komut standart girdiden okunur. Sonuç satırları standart\n"
                   "çıktıya yazılır: table (varsayılan) hizalı metin tablosu, csv RFC 4180\n"
                   "(virgül, CR LF), tsv sekmeyle ayrılmış satırlar. csv ve tsv satırları\n"
                   "geldikçe yazar; sayılar noktalı, tarihler ISO 8601 biçimindedir.\n"
                   "--export ile satırlar DOSYA'ya kaydedilir; biçim DOSYA'nın uzantısından\n"
                   "seçilir: .txt, .html, .xml, .xls, .xlsx, .csv, .tsv.\n"
                   "--no-header başlık satırını (csv, tsv) atlar, --null METIN NULL yerine\n"
                   "METIN yazar (csv, tsv). Başarı mesajı ile satır sayısı ve süre standart\n"
                   "hataya yazılır; --quiet ile yalnızca hatalar yazılır.\n"
                   "Ctrl+C komutu iptal eder: onaylanmamış değişiklikler geri alınır (çıkış\n"
                   "durumu 130).\n"
                   "\n" +
                   charset + login;
        case Subcommand::Script:
            return "Kullanım: " + program +
                   " script [VERITABANI] DOSYA [--continue] [--charset KÜME]\n"
                   "\n"
                   "DOSYA'daki scripti VERITABANI üzerinde \"Script Çalıştır\" düğmesi gibi\n"
                   "önce doğrular, sonra çalıştırır ve işlemi onaylar. DOSYA \"-\" ise script\n"
                   "standart girdiden okunur. VERITABANI verilmezse scriptin ilk komutu\n"
                   "CREATE DATABASE ya da CONNECT olmalıdır. Hatalı bir script için hata\n"
                   "DOSYA:SATIR: biçiminde standart hataya yazılır; hiçbir komut çalıştırılmaz.\n"
                   "Çalışırken hata veren komut da DOSYA:SATIR: ile bildirilir. isql'in\n"
                   "yalnızca istemci tarafındaki komutları (SET LIST, SHOW, SET MAXROWS ...)\n"
                   "atlanır ve standart hataya bir kez bildirilir.\n"
                   "--continue ile hatalı ya da sunucunun reddettiği her komut DOSYA:SATIR:\n"
                   "ile bildirilir ve sonraki komutla devam edilir (-b verilmemiş isql gibi);\n"
                   "sonunda iş onaylanır, bir komut bile başarısız olduysa çıkış durumu 1'dir.\n"
                   "\n" +
                   charset + login;
        case Subcommand::Validate:
            return "Kullanım: " + program +
                   " validate DOSYA [--verbose] [--charset KÜME]\n"
                   "\n"
                   "DOSYA'daki scripti veritabanına bağlanmadan yalnızca doğrular. DOSYA \"-\"\n"
                   "ise script standart girdiden okunur. --verbose her komutun satırını ve\n"
                   "türünü standart çıktıya yazar. İlk hata satır numarasıyla bildirilir.\n"
                   "--charset KÜME verilirse her komutun bu kümede gönderilebildiği de\n"
                   "denetlenir.\n";
        // None leaves the switch and gets the program's general help below.
        case Subcommand::None:
            break;
    }
    // The exit statuses listed here are partly repeated in the help of query (130) and script (1),
    // so a change to one has to be made in both places.
    return "Kullanım: " + program +
           " KOMUT ...\n"
           "\n"
           "Komutlar:\n"
           "  query VERITABANI SQL [SEÇENEKLER]      bir SQL komutu çalıştırır\n"
           "  script [VERITABANI] DOSYA               bir script çalıştırır\n"
           "  validate DOSYA [--verbose]              bir scripti doğrular\n"
           "\n"
           "Her komutun yardımı: " +
           program +
           " KOMUT --help\n"
           "Sürüm: " +
           program +
           " --version\n"
           "Çıkış durumu: 0 başarılı, 1 işlem başarısız, 2 kullanım hatası;\n"
           "Ctrl+C ile 130, SIGTERM ile 143, SIGHUP ile 129 (onaylanmamış iş geri alınır).\n"
           "Mesajlar standart hataya yazılır.\n";
}

}  // namespace sqlc::cli
