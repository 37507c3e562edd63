#!/usr/bin/env bash
# Runs the CI scripts of the tree given over tiny projects of their own, each a git checkout with
# the real .ci/run and .ci/run-unprivileged beside an install step that installs nothing:
#   steps  .ci/run fails whenever one of its steps fails, and passes when none does; a test case
#          that skips itself, in its body, its fixture or a helper, is reported as skipped, and
#          a failing case beside it, or a failure outside any case after it, still fails;
#   modes  (superuser only) the run as a user without privileges fails when its own test run
#          fails or finds no tests, and leaves the modes and owners of the checkout, and the
#          mode of the folder above it, as it found them, whether it passes, fails or is stopped
#          by a signal.
set -euo pipefail
tree=${1:?the source tree whose CI scripts are tried}
what=${2:?steps or modes}
skipped=77

if [ "$what" = modes ] && [ "$(id -u)" -ne 0 ]; then
    echo "skipped: the run as a user without privileges is made by the superuser only"
    exit "$skipped"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

write_probe() {
    printf '%s\n' "$@" >"$project/probe.cpp"
}

# A project that configures, builds, passes its format check and its one test.
make_project() {
    project=$work/$1
    mkdir -p "$project/.ci"
    cp "$tree/.clang-format" "$project/"
    cp "$tree/.ci/run" "$tree/.ci/run-unprivileged" "$project/.ci/"
    printf '#!/bin/sh\nexit 0\n' >"$project/.ci/install-deps"
    chmod 755 "$project/.ci/install-deps"
    cat >"$project/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.24)
project(Probe LANGUAGES CXX)
enable_testing()
add_executable(probe probe.cpp)
add_test(NAME probe COMMAND probe)
CMAKE
    write_probe 'int main()' '{' '    return 0;' '}'
    git -C "$project" -c init.defaultBranch=main init -q
}

# run_ci <log> <command...>: runs a CI script of the project; its status is the script's.
run_ci() {
    local log=$1
    shift
    git -C "$project" add -A
    "$@" </dev/null >"$log" 2>&1
}

# expect <case> <pass|fail> <command...>
expect() {
    local name=$1 wanted=$2 log=$work/$1.log status=0
    shift 2
    run_ci "$log" "$@" || status=$?
    if { [ "$wanted" = pass ] && [ "$status" -ne 0 ]; } ||
        { [ "$wanted" = fail ] && [ "$status" -eq 0 ]; }; then
        fail "$name: .ci exited with $status, expected to $wanted; its output:"
        sed 's/^/    /' "$log"
    else
        echo "ok: $name (exit status $status)"
    fi
}

# Each case spoils a good project in one way; the run must fail, or pass for the good one.
spoil_install_fails() { printf '#!/bin/sh\nexit 1\n' >"$project/.ci/install-deps"; }
spoil_format_is_off() { write_probe 'int  main( ){return 0;}'; }
spoil_configure_fails() {
    echo 'message(FATAL_ERROR "this tree does not configure")' >>"$project/CMakeLists.txt"
}
spoil_build_fails() { write_probe 'int main()' '{' '    return undeclared;' '}'; }
spoil_no_tests() { sed -i '/add_test/d' "$project/CMakeLists.txt"; }
spoil_a_test_fails() { write_probe 'int main()' '{' '    return 1;' '}'; }
spoil_nothing() { :; }

# A GoogleTest program registered and run as the tree runs its own (its skip registration and
# the exit status of its test main), each case given in the lines after the includes.
gtest_project() {
    cp "$tree/cmake/SkippableTests.cmake" "$tree/tests/support/RunAllTests.h" "$project/"
    cat >"$project/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.24)
project(Probe LANGUAGES CXX)
enable_testing()
find_package(GTest REQUIRED)
include(SkippableTests.cmake)
add_executable(probe probe.cpp main.cpp)
target_compile_features(probe PRIVATE cxx_std_17)
target_link_libraries(probe PRIVATE GTest::gtest)
qy_register_gtest(probe SOURCES probe.cpp)
CMAKE
    printf '%s\n' '#include "RunAllTests.h"' '' 'int main(int argc, char** argv)' '{' \
        '    ::testing::InitGoogleTest(&argc, argv);' '    return runAllTestsReportingSkips();' \
        '}' >"$project/main.cpp"
    write_probe '#include <gtest/gtest.h>' '' "$@"
}
spoil_a_case_skips() {
    gtest_project 'TEST(Probe, Passes) {}' '' \
        'TEST(Probe, SkipsItself)' '{' '    GTEST_SKIP() << "nothing to try here";' '}' '' \
        'class SkipsInSetUp : public ::testing::Test' '{' \
        '    void SetUp() override { GTEST_SKIP() << "nothing to set up"; }' '};' '' \
        'TEST_F(SkipsInSetUp, Case) {}'
}
spoil_a_case_fails_beside_a_skip() {
    gtest_project 'TEST(Probe, Fails)' '{' '    FAIL();' '}' '' \
        'TEST(Probe, SkipsItself)' '{' '    GTEST_SKIP() << "nothing to try here";' '}'
}
# GoogleTest prints "[  SKIPPED ]" for the case, then fails the run when it ends.
spoil_a_skip_before_a_failure_outside_the_case() {
    local add='::testing::AddGlobalTestEnvironment(new FailsAtTheEnd);'
    gtest_project 'class FailsAtTheEnd : public ::testing::Environment' '{' \
        '    void TearDown() override { ADD_FAILURE() << "left something behind"; }' '};' \
        "const auto* const failsAtTheEnd = $add" '' \
        'TEST(Probe, SkipsItself)' '{' '    GTEST_SKIP() << "nothing to try here";' '}'
}
# A skip that the sources do not tie to a case: the whole program is reported as skipped.
spoil_a_helper_skips() {
    gtest_project 'void skipHere()' '{' '    GTEST_SKIP() << "nothing to try here";' '}' '' \
        'TEST(Probe, Passes) {}' '' 'TEST(Probe, SkipsInAHelper)' '{' '    skipHere();' '}'
}

steps_cases=(
    "install_fails fail"
    "format_is_off fail"
    "configure_fails fail"
    "build_fails fail"
    "no_tests fail"
    "a_test_fails fail"
    "nothing pass"
    "a_case_skips pass"
    "a_case_fails_beside_a_skip fail"
    "a_skip_before_a_failure_outside_the_case fail"
    "a_helper_skips pass"
)

# expect_summary <case> <pattern...>: CTest's summary of the case's run has a line for each.
expect_summary() {
    local name=$1 log=$work/$1.log pattern
    shift
    for pattern in "$@"; do
        if ! grep -q -- "$pattern" "$log"; then
            fail "$name: no line of CTest's summary matches '$pattern':"
            sed 's/^/    /' "$log"
            return
        fi
    done
    echo "ok: $name is reported as expected"
}

# The superuser's run passes; the one as a user without privileges must fail on its own.
spoil_only_the_superuser_passes() {
    write_probe '#include <unistd.h>' '' 'int main()' '{' '    return geteuid() == 0 ? 0 : 1;' '}'
}

# A test that notes its start and then runs long enough to be cut short.
spoil_cut_short() {
    sed -i "s|^add_test.*|add_test(NAME probe COMMAND sh -c \"touch $flags/started; sleep 30\")|" \
        "$project/CMakeLists.txt"
}

# What others may not read or enter, inside the checkout and in the folder above it.
make_private() {
    mkdir -p "$project/private/inner"
    echo secret >"$project/secret.txt"
    echo inner >"$project/private/inner/notes.txt"
    printf '#!/bin/sh\n' >"$project/private/tool.sh"
    chmod 600 "$project/secret.txt"
    chmod 640 "$project/private/inner/notes.txt"
    chmod 700 "$project/private/tool.sh"
    chmod 750 "$project/private" "$project"
    chmod 700 "$project/private/inner" "$project/.git"
    git -C "$project" add -A
}

build_as_superuser() {
    { cmake -S "$project" -B "$project/build" -G Ninja && cmake --build "$project/build"; } \
        >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
}

# "path mode owner" of everything in the project, and the mode of the folder above it.
modes_of_project() {
    { find "$project" -printf '%p %m %u:%g\n' && find "$work" -maxdepth 0 -printf '%p %m\n'; } |
        LC_ALL=C sort
}

# Every line noted before the run is there after it; what the run made (its build) is new.
expect_modes_kept() {
    local name=$1 changed
    modes_of_project >"$work/after"
    changed=$(LC_ALL=C comm -23 "$work/before" "$work/after")
    if [ -n "$changed" ]; then
        fail "$name: the run changed modes or owners; before:"
        sed 's/^/    /' <<<"$changed"
        echo "  after:"
        LC_ALL=C comm -13 "$work/before" "$work/after" | sed 's/^/    /'
    else
        echo "ok: $name leaves the checkout's modes and owners as they were"
    fi
}

case $what in
steps)
    for row in "${steps_cases[@]}"; do
        read -r name wanted <<<"$row"
        make_project "$name"
        "spoil_$name"
        expect "$name" "$wanted" "$project/.ci/run"
    done
    # CTest's summary names the cases that skipped themselves as not run, and only those.
    expect_summary a_case_skips 'probe\.Probe\.SkipsItself .*Skipped' \
        'probe\.SkipsInSetUp\.Case .*Skipped' 'probe \.*  *Passed' '100% tests passed'
    expect_summary a_helper_skips 'probe \.*.*Skipped'
    # A failure fails its test, whatever skipped before it.
    expect_summary a_case_fails_beside_a_skip 'probe \.*.*Failed' \
        'probe\.Probe\.SkipsItself .*Skipped'
    expect_summary a_skip_before_a_failure_outside_the_case 'probe\.Probe\.SkipsItself .*Failed'
    ;;
modes)
    make_project whole_run
    make_private
    modes_of_project >"$work/before"
    expect whole_run pass "$project/.ci/run"
    expect_modes_kept whole_run

    # Its build, made private too, run again as the user alone.
    chmod 700 "$project/build"
    chmod 600 "$project/build/CTestTestfile.cmake"
    modes_of_project >"$work/before"
    expect unprivileged_run pass "$project/.ci/run-unprivileged" nobody
    expect_modes_kept unprivileged_run

    make_project only_the_superuser_passes
    spoil_only_the_superuser_passes
    make_private
    modes_of_project >"$work/before"
    expect only_the_superuser_passes fail "$project/.ci/run"
    expect_modes_kept only_the_superuser_passes

    make_project unprivileged_run_finds_no_tests
    spoil_no_tests
    make_private
    build_as_superuser
    modes_of_project >"$work/before"
    expect unprivileged_run_finds_no_tests fail "$project/.ci/run-unprivileged" nobody
    expect_modes_kept unprivileged_run_finds_no_tests

    # A run stopped by a signal while the user's test runs.
    flags=$work/flags
    mkdir "$flags"
    chmod 1777 "$flags"
    make_project cut_short
    spoil_cut_short
    make_private
    build_as_superuser
    modes_of_project >"$work/before"
    "$project/.ci/run-unprivileged" nobody </dev/null >"$work/cut_short.log" 2>&1 &
    run=$!
    for _ in $(seq 600); do
        { [ -e "$flags/started" ] || ! kill -0 "$run" 2>/dev/null; } && break
        sleep 0.1
    done
    kill -TERM "$run" 2>/dev/null || true
    status=0
    wait "$run" || status=$?
    if [ ! -e "$flags/started" ] || [ "$status" -eq 0 ]; then
        fail "cut_short: the test did not start or the run was not stopped (status $status):"
        sed 's/^/    /' "$work/cut_short.log"
    else
        echo "ok: cut_short (exit status $status)"
    fi
    expect_modes_kept cut_short
    ;;
*)
    echo "what to try: steps or modes, not $what" >&2
    exit 2
    ;;
esac

[ "$failures" -eq 0 ]
