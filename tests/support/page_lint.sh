#!/usr/bin/env bash
# The page's script through ESLint, with the rules in tests/web/package.json (eslintConfig), as
# the C++ goes through clang-format and clang-tidy. Skipped (status 77) where the test's npm
# packages are missing (npm ci --prefix tests/web).
#   page_lint.sh NODE SOURCE_DIR
set -euo pipefail
node=$1 source=$2
eslint=$source/tests/web/node_modules/eslint/bin/eslint.js
if [ ! -f "$eslint" ]; then
    echo "page lint skipped: npm ci --prefix tests/web installs ESLint"
    exit 77
fi
cd "$source/web"
exec "$node" "$eslint" --no-eslintrc --config "$source/tests/web/package.json" --max-warnings 0 .
