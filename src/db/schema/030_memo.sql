/* The program's shared notes table: the texts of many modules, each row marked by its origin
   (the module and kind of text) and the record it belongs to. */
CREATE GENERATOR GN_MEMO;
CREATE TABLE TBL_MEMO (
  TM_ID INTEGER NOT NULL,
  TM_ORIGIN INTEGER,
  TM_MASTER INTEGER,
  TM_OWNER INTEGER,
  TM_MEMO BLOB SUB_TYPE 1,
  TM_PRN_BON CHAR(1) DEFAULT 'F',
  CONSTRAINT PK_TBL_MEMO PRIMARY KEY (TM_ID)
);
CREATE INDEX IDX_TBL_MEMO_MASTER ON TBL_MEMO (TM_ORIGIN, TM_MASTER);
