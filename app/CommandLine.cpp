/*
 * Parses the argument list of a scripted call into a CommandLine and turns a --sort text into a
 * SortChoice against a template's key list. ParseCommandLine walks the arguments once, sorting
 * them into files, flag options and options that take a value. It stops at the first wrong option
 * or value and returns the command parsed so far, marked Refused with the message and its prefix.
 * Once all arguments are read, the kind follows from --help, --version and --run, in that order.
 * HelpText and VersionText give the texts those two kinds print.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cstdlib>

#include "batch/BatchRun.h"

namespace quillo {

namespace {

// Maps a --output value to its method; "show" has no entry and is refused separately.
struct OutputName {
    const char* name;
    OutputMethod method;
};
const OutputName kOutputs[] = {
    {"print", OutputMethod::PrintOnly},
    {"save", OutputMethod::SaveAsFile},
    {"pdf", OutputMethod::SaveAsPdf},
};
// The six header and footer places by name, in the order of their position codes, then none.
const char* const kPlaces[] = {"header-left", "header-center", "header-right",
                               "footer-left", "footer-center", "footer-right"};
// Stored as the place code -1.
const char* const kNoPlace = "none";

// Showing needs a desktop to show the list on.
const char* const kShow = "show";

const char* const kOptionPrefix = "--";

// Keeps everything parsed so far in `cmd` and only marks it refused, with the message and the text
// shown before it.
CommandLine Refuse(CommandLine cmd, StringId why, std::string prefix) {
    cmd.kind = CommandKind::Refused;
    cmd.refusal = why;
    cmd.refusalPrefix = std::move(prefix);
    return cmd;
}

// rfind from position 0 can match only at the very start, so this is true exactly when `s` begins
// with `prefix`.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// One to five ASCII digits: "12" is true; "", "1a" and "123456" are false.
bool AllDigits(const std::string& s) {
    return !s.empty() && s.size() < 6 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The index of `key` in headings: a heading of that text, else its number from 1; -1 for none.
int KeyIndex(const std::string& key, const std::vector<std::string>& headings) {
    // An empty key comes from forms like ",B", "A," or ":desc".
    if (key.empty()) return -1;
    // A heading's text wins over its number: with headings {"B","1"} the key "1" gives index 1,
    // not 0.
    const auto named = std::find(headings.begin(), headings.end(), key);
    if (named != headings.end()) return static_cast<int>(named - headings.begin());
    // More digits than any key list has numbers: no key, and no overflow.
    if (!AllDigits(key) || key.size() > 6) return -1;
    // At most five digits, so atoi cannot overflow.
    const int number = std::atoi(key.c_str());
    // With three headings, "3" gives index 2, while "0" and "4" give -1.
    return number >= 1 && number <= static_cast<int>(headings.size()) ? number - 1 : -1;
}

}  // namespace

// An empty list is not a command line, so no arguments opens the windows.
bool IsCommandLine(const std::vector<std::string>& args) {
    return !args.empty() && StartsWith(args.front(), kOptionPrefix);
}

// A later value option overwrites an earlier one, and a repeated flag changes nothing.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cmd;
    bool run = false, help = false, version = false, optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Any argument not starting with "--", such as "-v" or "a.csv", is a file, and after a
        // bare "--" every argument is.
        if (optionsEnded || !StartsWith(arg, kOptionPrefix)) {
            cmd.files.push_back(arg);
            continue;
        }
        if (arg == kOptionPrefix) {
            optionsEnded = true;
            continue;
        }
        // The name is the text before the first '=', or the whole argument when there is none.
        const size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        // Flag options take no value: "--run=yes" is refused, with the whole argument as the
        // prefix.
        bool* flag = name == "--run"               ? &run
                     : name == "--help"            ? &help
                     : name == "--version"         ? &version
                     : name == "--group"           ? &cmd.group
                     : name == "--group-numbering" ? &cmd.groupNumbering
                                                   : nullptr;
        if (flag) {
            if (equals != std::string::npos) return Refuse(cmd, StringId::CliUnknownOption, arg);
            *flag = true;
            continue;
        }
        std::optional<std::string>* target = name == "--template" ? &cmd.templateName
                                             : name == "--title"  ? &cmd.title
                                             : name == "--sort"   ? &cmd.sort
                                                                  : nullptr;
        const bool place = name == "--group-name-place";
        // An unknown name is refused with the whole argument, value included.
        if (!target && !place && name != "--output") return Refuse(cmd, StringId::CliUnknownOption, arg);
        std::string value;
        // The value is the text after '=', possibly empty ("--title=" gives an empty title), or
        // the next argument even if it starts with "--": "--title --run" makes "--run" the title.
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            // Only the option's name is shown, since there is no value.
            return Refuse(cmd, StringId::CliMissingValue, name);
        }
        if (target) {
            *target = value;
            continue;
        }
        if (place) {
            const auto known = std::find_if(std::begin(kPlaces), std::end(kPlaces),
                                            [&](const char* p) { return value == p; });
            if (known == std::end(kPlaces) && value != kNoPlace)
                return Refuse(cmd, StringId::CliBadGroupNamePlace, value);
            // The index in kPlaces is the position code: "footer-left" gives 3, and "none" gives
            // -1.
            cmd.groupNamePlace = known == std::end(kPlaces) ? -1 : static_cast<int>(known - std::begin(kPlaces));
            continue;
        }
        // "show" gets its own message rather than the message for an unknown method.
        if (value == kShow) return Refuse(cmd, StringId::CliShowRefused, "");
        const auto known = std::find_if(std::begin(kOutputs), std::end(kOutputs),
                                        [&](const OutputName& o) { return value == o.name; });
        if (known == std::end(kOutputs)) return Refuse(cmd, StringId::CliBadOutput, value);
        cmd.output = known->method;
    }
    // --group-numbering switches grouping on, even without --group.
    if (cmd.groupNumbering) cmd.group = true;
    // --help beats --version, and both beat --run, so their missing files or missing --run are
    // never refused.
    if (help) {
        cmd.kind = CommandKind::Help;
    } else if (version) {
        cmd.kind = CommandKind::Version;
    } else if (!run) {
        return Refuse(cmd, StringId::CliNeedsRun, "");
    } else if (cmd.files.empty()) {
        return Refuse(cmd, StringId::CliNoFiles, "");
    } else {
        cmd.kind = CommandKind::Run;
    }
    return cmd;
}

// The suffix is split at the last colon only when it reads asc or desc, so "A:B" is looked up as
// the single key "A:B". The keys are split at the first comma, so "A,B,C" gives the second key
// "B,C".
bool ResolveSort(const std::string& order, const std::vector<std::string>& headings, SortChoice& choice,
                 std::string& badKey) {
    if (order == "none") {
        // "none" must match exactly, and resets every field of the choice.
        choice = SortChoice{};
        return true;
    }
    std::string keys = order;
    bool descending = false;
    const size_t colon = order.rfind(':');
    if (colon != std::string::npos && (order.substr(colon + 1) == "asc" || order.substr(colon + 1) == "desc")) {
        descending = order.substr(colon + 1) == "desc";
        keys = order.substr(0, colon);
    }
    const size_t comma = keys.find(',');
    const std::string first = keys.substr(0, comma);
    const std::string second = comma == std::string::npos ? std::string() : keys.substr(comma + 1);
    const int key1 = KeyIndex(first, headings);
    if (key1 < 0) {
        // An empty first key reports the whole order: ":desc" gives the bad key ":desc".
        badKey = first.empty() ? order : first;
        return false;
    }
    int key2 = -1;
    if (comma != std::string::npos) {
        key2 = KeyIndex(second, headings);
        if (key2 < 0) {
            badKey = second.empty() ? order : second;
            return false;
        }
    }
    choice.on = true;
    choice.key1Cmb = key1;
    // For example, a missing second key (-1) gives 0 and the heading at index 0 gives 1.
    choice.key2Cmb = key2 + 1;  // the second list has "no second key" in front
    // 1 for descending, 0 for ascending.
    choice.sortJun = descending ? 1 : 0;
    return true;
}

// The usage text in Japanese, as one raw literal that ends with a line break.
std::string HelpText() {
    return R"(使い方:
  quillo [ファイル…]
      ファイルをドラッグ＆ドロップしたときと同じく、ウィンドウで確認しながら一覧表を作成します
      (ファイルを指定しないときは設定画面を開きます)
  quillo --run [オプション] ファイル…
      ウィンドウを開かずに一覧表を作成します(画面のない cron などからも実行できます)
  quillo --help       この説明を表示します
  quillo --version    バージョンを表示します

--run のオプション (指定しないものは設定画面で保存した設定に従います):
  --template 名前   使うテンプレート (設定画面のテンプレートの一覧にある名前)。
                    テンプレートファイル(.TLT)のパスも指定できます (その隣のコード
                    ファイルを使います。テンプレートの保存場所が未設定のときも使えます)
  --output 方法     print (印刷のみ)、save (Excelファイルとして保存)、pdf (PDFファイルとして保存)
                    のどれか。show (表示) はデスクトップが必要なため使えません
  --title 見出し    一覧表の見出し。保存するファイルの名前になります
                    (省略時は最初のファイルの名前から拡張子を除いたもの)
  --sort 指定       none で並べ替えをしません。または キー1[,キー2][:asc|:desc]
                    キーはテンプレートの項目名 (設定画面の第１キーの一覧にある名前) か、
                    その一覧での番号 (1から)。asc は昇順 (省略時)、desc は降順
  --group           第１キーの値が変わるたびに改ページし、グループごとに新しいページから
                    出力します (並べ替えをするときだけ指定できます)
  --group-numbering --group に加えて、番号 (No) をグループごとに1から振ります
  --group-name-place 位置
                    グループごとに改ページするとき、第１キーの値 (グループ名) を印刷する位置。
                    header-left、header-center、header-right (ヘッダーの左・中央・右)、
                    footer-left、footer-center、footer-right (フッターの左・中央・右)、
                    または none (印刷しない)。印刷日時やページ番号と同じ位置のときは、
                    その後ろに空白をはさんで続けます
  --                これ以降の引数はすべてファイルとして扱います
  オプションは --名前=値 の形でも指定できます。

確認の質問には、次のように答えて処理を続けます (標準エラー出力に知らせます):
  ・ファイルによってフィールド数が違うとき: そのまま続けます
  ・最大データ件数に達したとき: 最大データ件数まで読み込みます
  ・シフトJISで表せない文字があるとき: 〓 に置き換えて続けます
  ・同じ名前の一覧表ファイルがあるとき: 新しい一覧表で置き換えます
    (スクリプトで毎回作り直せるように。新しいファイルが最後まで書けたときだけ置き換えるため、
     失敗したときは元のファイルがそのまま残ります)

出力:
  保存した一覧表ファイルのパスを標準出力に1行で出力します (印刷のみのときは出力しません)。
  メッセージは行ごとに「quillo: 」に続けて標準エラー出力に出力します。

終了ステータス:
  0  一覧表を作成した
  1  入力の誤り (オプション、テンプレート名、ファイルがない、読み込めるデータがない など)
  2  出力に失敗した (保存・印刷・PDFへの変換ができない など)
  3  別のクイロが実行中
)";
}

// The name and version, then a line break.
std::string VersionText() { return std::string("quillo (クイロ) ") + QUILLO_VERSION + "\n"; }

}  // namespace quillo
