// The script interpreter against its floor: the same three programs run in our engine, in
// Lua 5.4 (lua5.4) and in CPython (python3), in one run: a loop summing ten million integers,
// a recursive Fibonacci of 27 (calls) and a string built from 100,000 pieces by appending.
// Each figure is the median processor time of five runs of the program's work alone (the
// interpreters time themselves, so that their start-up does not count). Aims: loops and calls
// within 2x Lua, string building no slower than CPython.
//
//   script_floor_bench [runs]     (default 5)
//   script_floor_bench --ours N   runs only program N (0, 1, 2) in our engine once, for counting
//                                 its instructions under callgrind beside the floor's

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/common/BenchUtil.h"
#include "platform/script/fsScript.h"

namespace {

using tl::bench::CpuSeconds;
using tl::bench::Median;

struct Program {
  const char *Name;
  const char *Ours;   // the script language; sets Result
  const char *Lua;    // prints the processor seconds of the work, then the result
  const char *Python; // likewise
  const char *Floor;  // the interpreter the aim measures against: "lua" or "python"
  double Aim;         // at most this many times the floor
};

const Program kPrograms[] = {
    {"loop: sum of 1..10,000,000",
     "var i, s: Integer;\n"
     "begin\n"
     "  s := 0;\n"
     "  for i := 1 to 10000000 do s := s + i;\n"
     "  Result := s;\n"
     "end.",
     "local t = os.clock()\n"
     "local s = 0\n"
     "for i = 1, 10000000 do s = s + i end\n"
     "print(os.clock() - t) print(s)\n",
     "import time\n"
     "def main():\n"
     "    s = 0\n"
     "    for i in range(1, 10000001): s = s + i\n"
     "    return s\n"
     "t = time.process_time(); r = main(); print(time.process_time() - t); print(r)\n",
     "lua", 2.0},
    {"calls: recursive fib(27)",
     "function Fib(n: Integer): Integer;\n"
     "begin\n"
     "  if n < 2 then Result := n else Result := Fib(n - 1) + Fib(n - 2);\n"
     "end;\n"
     "begin\n"
     "  Result := Fib(27);\n"
     "end.",
     "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end\n"
     "local t = os.clock()\n"
     "local r = fib(27)\n"
     "print(os.clock() - t) print(r)\n",
     "import time\n"
     "def fib(n):\n"
     "    return n if n < 2 else fib(n - 1) + fib(n - 2)\n"
     "t = time.process_time(); r = fib(27); print(time.process_time() - t); print(r)\n",
     "lua", 2.0},
    {"strings: s := s + x, 100,000 pieces",
     "var i: Integer; s: string;\n"
     "begin\n"
     "  s := '';\n"
     "  for i := 1 to 100000 do s := s + IntToStr(i mod 10);\n"
     "  Result := Length(s);\n"
     "end.",
     "local t = os.clock()\n"
     "local s = ''\n"
     "for i = 1, 100000 do s = s .. tostring(i % 10) end\n"
     "print(os.clock() - t) print(#s)\n",
     "import time\n"
     "def main():\n"
     "    s = ''\n"
     "    for i in range(1, 100001): s = s + str(i % 10)\n"
     "    return len(s)\n"
     "t = time.process_time(); r = main(); print(time.process_time() - t); print(r)\n",
     "python", 1.0},
};

// Runs an interpreter on a program text; the seconds it printed, or a negative number when it
// is missing or failed. result receives its second line.
double RunOther(const std::string &command, const std::string &source, const std::string &ext, std::string &result) {
  const std::string path = std::filesystem::temp_directory_path().string() + "/tl-script-floor." + ext;
  {
    std::ofstream out(path);
    out << source;
  }
  FILE *p = ::popen((command + " " + path + " 2>/dev/null").c_str(), "r");
  if (!p) return -1;
  char line[256];
  double secs = -1;
  if (std::fgets(line, sizeof line, p)) secs = std::atof(line);
  if (std::fgets(line, sizeof line, p)) {
    result = line;
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r')) result.pop_back();
  }
  if (::pclose(p) != 0) secs = -1;
  std::filesystem::remove(path);
  return secs;
}

double RunOurs(const std::string &source, std::string &result) {
  using namespace tl::script;
  TfsScript s;
  s.SetParent(&fsGlobalUnit());
  s.SetLines(source);
  s.AddVariable("Result", "Integer", TfsValue::Int(0));
  if (!s.Compile()) {
    std::fprintf(stderr, "compile error %s: %s\n", s.ErrorPos().c_str(), s.ErrorMsg().c_str());
    return -1;
  }
  const double t0 = CpuSeconds();
  s.Execute();
  const double secs = CpuSeconds() - t0;
  result = std::to_string(s.GetVariable("Result").AsInt());
  return secs;
}

} // namespace

int main(int argc, char **argv) {
  if (argc > 2 && std::string(argv[1]) == "--ours") {
    const int n = std::atoi(argv[2]);
    if (n < 0 || n >= static_cast<int>(std::size(kPrograms))) return 2;
    std::string result;
    const double secs = RunOurs(kPrograms[n].Ours, result);
    std::printf("%s: %s in %.4f s\n", kPrograms[n].Name, result.c_str(), secs);
    return secs < 0 ? 1 : 0;
  }
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  std::printf("script engine against Lua 5.4 and CPython (median processor time of %d runs)\n", runs);
  std::printf("%-38s %10s %10s %10s %8s %8s   %s\n", "program", "ours s", "lua s", "python s", "/lua", "/python",
              "aim");
  bool allMet = true;
  for (const Program &p : kPrograms) {
    std::vector<double> ours, lua, py;
    std::string rOurs, rLua, rPy;
    for (int r = 0; r < runs; ++r) {
      ours.push_back(RunOurs(p.Ours, rOurs));
      lua.push_back(RunOther("lua5.4", p.Lua, "lua", rLua));
      py.push_back(RunOther("python3", p.Python, "py", rPy));
    }
    const double o = Median(ours), l = Median(lua), y = Median(py);
    const double vsLua = l > 0 ? o / l : 0, vsPy = y > 0 ? o / y : 0;
    const double floorRatio = std::string(p.Floor) == "lua" ? vsLua : vsPy;
    const bool met = floorRatio > 0 && floorRatio <= p.Aim;
    allMet = allMet && met;
    std::printf("%-38s %10.4f %10.4f %10.4f %8.2f %8.2f   <= %.1fx %s: %s\n", p.Name, o, l, y, vsLua, vsPy, p.Aim,
                p.Floor, l <= 0 || y <= 0 ? "floor missing" : met ? "met" : "NOT met");
    if ((l > 0 && rLua != rOurs) || (y > 0 && rPy != rOurs))
      std::printf("  warning: the results differ: ours %s, lua %s, python %s\n", rOurs.c_str(), rLua.c_str(),
                  rPy.c_str());
  }
  return allMet ? 0 : 1;
}
