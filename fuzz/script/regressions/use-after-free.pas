var s: TStringList;
begin
  s := TStringList.Create;
  s.Free;
  s.Add('x')
end.
